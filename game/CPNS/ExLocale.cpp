/*
 * Replaces the object's picture with `enSp` at start, trying a UI image first and a sprite
 * renderer otherwise; only the image is also resized to the new picture.
 */
#include "CPNS/ExLocale.h"

#include "CPNS/CPNSData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"

namespace CPNS {

void ExLocale::VisitFields(engine::FieldVisitor& v) { v.Field("enSp", enSp); }

void ExLocale::Start() {
  if (CPNSData::IsZh) return;
  if (auto* image = gameObject()->GetComponent<engine::UI::Image>()) {
    image->SetSprite(enSp);
    image->SetNativeSize();
  } else if (auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>()) {
    renderer->SetSprite(enSp);
  }
}

}  // namespace CPNS
