#pragma once
// Smoke from the nozzle and a hissing sound while the child holds the fire extinguisher.
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Other/Prop.h"

namespace Rindle::Other {

class FireExtinguisher : public Prop {
 public:
  static constexpr const char* EffectName = "灭火器的烟";
  static constexpr const char* SoundName = "8灭火器";

  explicit FireExtinguisher(Component::BaseComponent* cpt);

  Manager::EffectManager::Info effect;
  engine::Ref<Component::BaseComponent> target;
  Manager::SoundManager::Item sound;

 protected:
  void Wire() override;
  void OnDestroy() override;

 private:
  void Down();
  void Up();
};

}  // namespace Rindle::Other
