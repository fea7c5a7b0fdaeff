#pragma once
// Effects that follow an object and run only while the child holds it (the salt shaker's
// grains, the seeds, the watering can's water). The effects are children of the object, so
// they go with it.
#include <string>
#include <vector>

#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Other/Prop.h"
#include "engine/math/Math.h"

namespace Rindle::Other {

class EffectFollow : public Prop {
 public:
  explicit EffectFollow(Component::BaseComponent* cpt);

  engine::Ref<Component::BaseComponent> target;
  std::vector<Manager::EffectManager::Info> effects;

  Manager::EffectManager::Info AddEffect(const std::string& effectEvent, engine::Vector3 local, int order);
  Manager::EffectManager::Info AddEffect(const std::string& effectEvent, int order) {
    return AddEffect(effectEvent, {0, 0, 0}, order);
  }
  bool RemoveEffect(const std::string& effectEvent);
  bool RemoveEffect(const Manager::EffectManager::Info& effect);

 protected:
  void Wire() override;
  void OnDestroy() override;

 private:
  void Held(bool held);
};

}  // namespace Rindle::Other
