#pragma once
// A scene light: colour and intensity that content and scripts read and animate. Sprites are
// drawn unlit, so a light changes nothing on screen by itself; it is kept so that scenes that
// carry one load, and so that its colour can be tweened (DOColor works on it).
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
 public:
  Color color() const { return m_color; }
  void SetColor(Color c) { m_color = c; }
  float intensity() const { return m_intensity; }
  void SetIntensity(float i) { m_intensity = i; }
  LightType type() const { return m_type; }
  void SetType(LightType t) { m_type = t; }

  void VisitFields(FieldVisitor& v) override;

 private:
  Color m_color{1, 1, 1, 1};
  float m_intensity = 1.0f;
  LightType m_type = LightType::Directional;
};

}  // namespace engine
