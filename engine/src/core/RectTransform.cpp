/*
 * Keeps two descriptions of a rectangle's place in step: the anchored position, measured from a
 * point in the parent's rectangle, and the plain local position. Setters change a layout field and
 * then recompute the local position, which passes down to child rectangles; a local position set
 * from outside is turned back into an anchored one. Sizes are not stored but worked out from the
 * parent chain on each call.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

Rect RectTransform::ParentRect() const {
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
  return Rect(0, 0, 0, 0);
}

Vector2 RectTransform::AnchorReference() const {
  Rect pr = ParentRect();
  // A parent 200 wide with pivot 0.5 starts at x -100; anchors 0 to 1 and an own pivot of 0.5 put
  // the reference at -100 + 0.5 * 200 = 0.
  Vector2 anchor = m_anchorMin + Vector2::Scale(m_anchorMax - m_anchorMin, m_pivot);
  return Vector2(pr.x, pr.y) + Vector2::Scale(anchor, Vector2(pr.width, pr.height));
}

Rect RectTransform::rect() const {
  Rect pr = ParentRect();
  float w = pr.width * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x;
  float h = pr.height * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y;
  return Rect(-m_pivot.x * w, -m_pivot.y * h, w, h);
}

void RectTransform::SyncLocalPosition() {
  Vector2 p = AnchorReference() + m_anchoredPosition;
  // While this is set, LocalPositionChanged leaves the anchored position alone, so a derived
  // position can't overwrite its source.
  m_syncing = true;
  m_localPosition.x = p.x;
  m_localPosition.y = p.y;
  Touch();
  m_syncing = false;
  SyncChildren();
}

void RectTransform::SyncChildren() {
  for (const auto& child : children()) {
    if (auto* rt = dynamic_cast<RectTransform*>(child->transform())) rt->SyncLocalPosition();
  }
}

void RectTransform::LocalPositionChanged() {
  if (m_syncing) return;
  m_anchoredPosition = Vector2(m_localPosition) - AnchorReference();
}

void RectTransform::ParentChanged(bool keepWorld) {
  if (keepWorld) {
    m_anchoredPosition = Vector2(m_localPosition) - AnchorReference();
    SyncChildren();
  } else {
    SyncLocalPosition();
  }
}

void RectTransform::SetAnchorMin(Vector2 v) {
  m_anchorMin = v;
  SyncLocalPosition();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  m_anchorMax = v;
  SyncLocalPosition();
}

void RectTransform::SetPivot(Vector2 v) {
  m_pivot = v;
  SyncLocalPosition();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  m_anchoredPosition = v;
  SyncLocalPosition();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  m_sizeDelta = v;
  SyncLocalPosition();
}

Vector2 RectTransform::offsetMin() const { return m_anchoredPosition - Vector2::Scale(m_sizeDelta, m_pivot); }

Vector2 RectTransform::offsetMax() const {
  return m_anchoredPosition + Vector2::Scale(m_sizeDelta, Vector2::one() - m_pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
  // The opposite edge stays put. With size 100, pivot 0.5 and position 0, moving the minimum from
  // -50 to -30 gives size 80 and position 10, so the maximum is still 50.
  Vector2 offset = v - offsetMin();
  m_sizeDelta -= offset;
  m_anchoredPosition += Vector2::Scale(offset, Vector2::one() - m_pivot);
  SyncLocalPosition();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  m_sizeDelta += offset;
  m_anchoredPosition += Vector2::Scale(offset, m_pivot);
  SyncLocalPosition();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Rect pr = ParentRect();
  if (axis == 0) {
    // The part that stretches with the parent is taken off: a size of 150 under a 200 wide parent
    // with anchors 0 to 1 stores -50.
    m_sizeDelta.x = size - pr.width * (m_anchorMax.x - m_anchorMin.x);
  } else {
    m_sizeDelta.y = size - pr.height * (m_anchorMax.y - m_anchorMin.y);
  }
  SyncLocalPosition();
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  Rect r = rect();
  out[0] = TransformPoint({r.x, r.y, 0});
  out[1] = TransformPoint({r.x, r.y + r.height, 0});
  out[2] = TransformPoint({r.x + r.width, r.y + r.height, 0});
  out[3] = TransformPoint({r.x + r.width, r.y, 0});
}

}  // namespace engine
