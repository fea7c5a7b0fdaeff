/*
 * Starts a smoke effect and a looping sound when the object is pressed and ends both on release.
 * The handles `effect` and `sound` carry the running pair from Down to Up.
 */
#include "Scripts/Other/FireExtinguisher.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace Rindle::Other {

FireExtinguisher::FireExtinguisher(Component::BaseComponent* cpt) : target(cpt) {}

void FireExtinguisher::Wire() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  Listen(cpt->onTouchDown, "Down", [this](Manager::VTouchInfo*) { Down(); });
  Listen(cpt->onTouchUp, "Up", [this](Manager::VTouchInfo*) { Up(); });
  DisposeOnDestroy(cpt);
}

void FireExtinguisher::Down() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  // Whatever an earlier press left running is closed before its handle is replaced, so two presses
  // without a release between them don't stack two effects. The sound below is treated the same
  // way.
  Manager::EffectManager::Instance()->Close(effect);
  effect = Manager::EffectManager::Instance()->ShowEffect(EffectName, cpt->transform(), {-0.4f, 0.34f, 0});
  if (effect) {
    effect->SetOrder(51);
    if (engine::ParticleSystem* ps = effect->Particle()) {
      ps->Play();
      ps->main().playOnAwake = false;
    }
  }
  Manager::SoundManager::Instance()->Stop(sound);
  sound = Manager::SoundManager::Instance()->Play(SoundName);
  if (sound) sound->SetLoop(true);
}

void FireExtinguisher::Up() {
  Manager::EffectManager::Instance()->Close(effect);
  effect.reset();
  Manager::SoundManager::Instance()->Stop(sound);
  sound.reset();
}

void FireExtinguisher::OnDestroy() {
  // Up closes the effect through the manager, whereas here it is disposed for good.
  if (effect) effect->Dispose();
  effect.reset();
}

}  // namespace Rindle::Other
