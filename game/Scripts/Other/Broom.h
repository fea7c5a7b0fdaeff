#pragma once
// Dust at the bristles and a sweeping sound while the child holds the broom (or mop).
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Other/Prop.h"

namespace Rindle::Other {

class Broom : public Prop {
 public:
  static constexpr const char* EffectName = "打扫灰尘特效";
  static constexpr const char* SoundName = "4扫帚扫地";

  explicit Broom(Component::BaseComponent* cpt);

  engine::Ref<Component::BaseComponent> target;
  Manager::EffectManager::Info effect;
  Manager::SoundManager::Item sound;

 protected:
  void Wire() override;
  void OnDestroy() override;

 private:
  void Down();
  void Up();
};

}  // namespace Rindle::Other
