#pragma once
// One paint stain of the art classroom: it grows in with a colour when shown and shrinks away
// when swept clean. The stains of a visit are listed in the art room's unit.
#include "Scripts/Other/Prop.h"
#include "engine/math/Math.h"

namespace engine {
class SpriteRenderer;
}

namespace Rindle::Other {

class ArtClassStain : public Prop {
 public:
  static constexpr float MIN = 0.6f;
  static constexpr float MAX = 1.0f;
  static constexpr float TIME = 0.5f;

  explicit ArtClassStain(Component::BaseComponent* component);

  engine::Ref<Component::BaseComponent> m_Component;
  engine::Ref<engine::SpriteRenderer> m_Sr;

  bool IsShow() const { return m_isShow; }
  void SetIsShow(bool value) { m_isShow = value; }
  float Scale() const { return m_scale; }
  void SetScale(float value) { m_scale = value; }
  engine::Color TargetColor() const { return m_targetColor; }
  void SetTargetColor(engine::Color value) { m_targetColor = value; }
  engine::Vector2 Pos() const;

  void Show(engine::Color color);
  void CleanUp();

 protected:
  void Wire() override;
  void OnDestroy() override;

 private:
  bool m_isShow = false;
  float m_scale = 0;
  engine::Color m_targetColor;
};

}  // namespace Rindle::Other
