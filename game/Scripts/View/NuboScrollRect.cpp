/*
 * Filters drag steps by pointer position before the base scroll rect sees them. Awake must have
 * found the rect transform, since without it drag steps are dropped.
 */
#include "Scripts/View/NuboScrollRect.h"

#include "Scripts/Manager/SceneServices.h"
#include "engine/core/GameObject.h"

namespace Rindle::View {

void NuboScrollRect::Awake() {
  ScrollRect::Awake();
  rectTransform = gameObject()->GetComponent<engine::RectTransform>();
}

void NuboScrollRect::OnBeginDrag(engine::PointerEventData& eventData) {
  ScrollRect::OnBeginDrag(eventData);
  draging = true;
}

void NuboScrollRect::OnDrag(engine::PointerEventData& eventData) {
  if (!rectTransform) return;
  engine::Vector2 local = Manager::SceneServices::ScreenToInterface()(eventData.position, rectTransform.get());
  engine::Rect r = rectTransform->rect();
  // The left and bottom edges count as inside, the right and top edges do not.
  bool inside = local.x >= r.xMin() && local.x < r.xMin() + r.width && local.y >= r.yMin() && local.y < r.yMin() + r.height;
  if (draging && (inside || onScroll)) ScrollRect::OnDrag(eventData);
}

}  // namespace Rindle::View
