/*
 * Looks up child rectangles, giving null on a miss, and moves a rectangle along x; `rect` itself
 * must not be null.
 */
#include "Scripts/Tools/Expand/RectTranformExpand.h"

namespace ToolsByTovik {

engine::RectTransform* RectTranformExpand::FindChildBytovik(const engine::RectTransform* rect, std::string_view path) {
  engine::Transform* found = rect->Find(path);
  return found ? dynamic_cast<engine::RectTransform*>(found) : nullptr;
}

engine::RectTransform* RectTranformExpand::GetChildBytovik(const engine::RectTransform* rect, int index) {
  // Index -1 or childCount() gives null before GetChild is reached.
  if (index < 0 || index >= rect->childCount()) return nullptr;
  return dynamic_cast<engine::RectTransform*>(rect->GetChild(index));
}

engine::RectTransform* RectTranformExpand::SetAnchorPosX(engine::RectTransform* rect, float x) {
  // Starts from the current position so y is kept.
  engine::Vector2 p = rect->anchoredPosition();
  p.x = x;
  rect->SetAnchoredPosition(p);
  return rect;
}

}  // namespace ToolsByTovik
