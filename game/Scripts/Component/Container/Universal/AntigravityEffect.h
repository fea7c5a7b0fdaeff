#pragma once
// The laboratory's light beam: an object dropped into the switched-on beam floats at the beam's
// child "obj", one unit up and down once a second; the beam holds one object at a time. The
// global event "Antigravity" switches it on and off; the state is kept in the container's record
// under "state", so the beam and what floats in it come back as they were left.
#include "Scripts/Component/Container/Universal/BaseInEffect.h"
#include "Scripts/Core/BaseEvent.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace Rindle::Component::Container::Universal {

class AntigravityEffect : public BaseInEffect {
 public:
  static constexpr const char* ToggleEvent = "Antigravity";
  static constexpr const char* OnSound = "4-1按钮打开光线";
  static constexpr const char* OffSound = "4-2关闭光线";
  static constexpr const char* FloatSound = "4-3拖拽人物到光柱上飘起来";
  static constexpr float FadeTime = 0.35f;

  explicit AntigravityEffect(UniversalContainer* container);

  engine::Vector2 startPos{0, 0};
  bool state = true;
  engine::Ref<engine::GameObject> effect;
  engine::Ref<engine::SpriteRenderer> lightSr;

  // The container has the children the beam needs ("obj", "Feichuan_12", "Shiyanshi1_16").
  static bool Fits(UniversalContainer* container);

  void Invoke(BaseComponent* object) override;
  void Toggle(Core::BaseEvent& e);
  void ApplyState();
  void OnDestroy() override;

 private:
  void Float(BaseComponent* object);
  // The first object floating in the beam falls out and is placed by the drop search.
  void LetGoFirst();
};

}  // namespace Rindle::Component::Container::Universal
