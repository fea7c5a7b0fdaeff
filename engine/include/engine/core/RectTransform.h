#pragma once
// Transform of a UI element: a rectangle placed relative to its parent's rectangle.
//
// The anchors are fractions of the parent's rectangle; the anchored position is the pivot's
// offset from the anchor reference point; the size delta is the size beyond the anchors'
// span. With a parent that is not a RectTransform the parent rectangle is empty at the
// parent's origin. The local position is kept in step: setting either updates the other, and a
// parent's size change moves its children's local positions so their anchored positions stay.
// Re-parenting with the world pose kept recomputes the anchored position; re-parenting without
// it (and Instantiate under a parent) keeps the anchored position, size and anchors.
#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
 public:
  Vector2 anchorMin() const { return m_anchorMin; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return m_anchorMax; }
  void SetAnchorMax(Vector2 v);
  Vector2 pivot() const { return m_pivot; }
  void SetPivot(Vector2 v);
  Vector2 anchoredPosition() const { return m_anchoredPosition; }
  void SetAnchoredPosition(Vector2 v);
  Vector2 sizeDelta() const { return m_sizeDelta; }
  void SetSizeDelta(Vector2 v);
  // Lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);
  // Sets the size along one axis (0 = horizontal, 1 = vertical) keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // Local rectangle, relative to the pivot (x, y = lower-left corner).
  Rect rect() const;
  // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vector3 out[4]) const;

 protected:
  void LocalPositionChanged() override;
  void ParentChanged(bool keepWorld) override;

 private:
  friend class GameObject;
  RectTransform() = default;
  Rect ParentRect() const;
  Vector2 AnchorReference() const;
  void SyncLocalPosition();
  void SyncChildren();

  Vector2 m_anchorMin{0.5f, 0.5f};
  Vector2 m_anchorMax{0.5f, 0.5f};
  Vector2 m_pivot{0.5f, 0.5f};
  Vector2 m_anchoredPosition{0, 0};
  Vector2 m_sizeDelta{100, 100};
  bool m_syncing = false;
};

}  // namespace engine
