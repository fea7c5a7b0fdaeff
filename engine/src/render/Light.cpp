/*
 * Offers a light's colour, intensity and type to a FieldVisitor, ignoring type numbers outside 0
 * to 2.
 */
#include "engine/render/Light.h"

#include "engine/core/Registry.h"

namespace engine {

void Light::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("color", m_color);
  v.Field("intensity", m_intensity);
  int type = static_cast<int>(m_type);
  v.Field("type", type);
  if (type >= 0 && type <= 2) m_type = static_cast<LightType>(type);
}

}  // namespace engine
