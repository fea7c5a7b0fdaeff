/*
 * Ties six behaviour types to fixed string keys in the registry the caller passes in, five of them
 * with a namespace-qualified name as well. The keys are plain literals, so they don't follow a
 * renamed class, and a changed key no longer matches files that use the old one.
 */
#include "Scripts/Manager/HubRegistration.h"

#include "Effects/GlowHighlight.h"
#include "Scripts/Core/Abc.h"
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Manager/SaveManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "engine/core/Registry.h"

namespace Rindle::Manager {

void RegisterHubTypes(engine::Registry& registry) {
  registry.Register<SoundManager>("SoundManager", {"Rindle.Manager.SoundManager"});
  registry.Register<SaveManager>("SaveManager", {"Rindle.Manager.SaveManager"});
  registry.Register<EffectInfo::EffectAction>("EffectAction", {"Rindle.Manager.EffectInfo.EffectAction"});
  registry.Register<NuboEffect::ShowSpecial>("ShowSpecial", {"NuboEffect.ShowSpecial"});
  registry.Register<Core::ThreadCenter>("ThreadCenter", {"Rindle.Core.ThreadCenter"});
  registry.Register<aaaaccc>("aaaaccc");
}

}  // namespace Rindle::Manager
