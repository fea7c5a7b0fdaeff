#pragma once
// A fire sprinkler that sprays water while switched on; each tap switches it and keeps the state
// in "open". A sprinkler stored as on sprays again when the room is entered, silently.
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Other/Prop.h"

namespace Rindle::Other {

class SprinklerHead : public Prop {
 public:
  static constexpr const char* EffectName = "向下喷水的特效";
  static constexpr const char* SoundName = "8洒水灭火器";

  explicit SprinklerHead(Component::BaseComponent* cpt);

  engine::Ref<Component::BaseComponent> target;
  Manager::EffectManager::Info effect;
  Manager::SoundManager::Item sound;
  bool open = false;

  void Tap();

 protected:
  void Wire() override;
  void OnDestroy() override;

 private:
  void Spray();
};

}  // namespace Rindle::Other
