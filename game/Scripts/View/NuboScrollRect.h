#pragma once
// The character drawer's scroll rect: a drag step scrolls only while dragging is allowed and the
// pointer is inside the rectangle, or while a character from the drawer is held (onScroll).
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Rindle::View {

class NuboScrollRect : public engine::UI::ScrollRect {
 public:
  engine::Vector2 position;
  engine::Ref<engine::RectTransform> rectTransform;
  bool draging = true;
  bool onScroll = false;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;

 protected:
  void Awake() override;
};

}  // namespace Rindle::View
