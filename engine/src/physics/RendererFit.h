#pragma once
// A collider added to an object that already draws something takes the drawing's size, as
// authored content expects of colliders added at run time (buttons, touch areas).
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/vector/VectorRenderer.h"

namespace engine::detail {

// Local-space rectangle of what the object draws (sprite or vector picture); false when it
// draws neither.
inline bool LocalDrawnRect(const GameObject* go, Vector2& lo, Vector2& hi) {
  if (!go) return false;
  if (const SpriteRenderer* sr = go->GetComponent<SpriteRenderer>()) {
    const auto& sprite = sr->sprite();
    if (!sprite) return false;
    if (sr->drawMode() != SpriteDrawMode::Simple) {
      Vector2 p = sprite->normalizedPivot(), s = sr->size();
      lo = {-p.x * s.x, -p.y * s.y};
      hi = {(1 - p.x) * s.x, (1 - p.y) * s.y};
    } else {
      lo = sprite->localMin();
      hi = sprite->localMax();
    }
    return hi.x > lo.x && hi.y > lo.y;
  }
  if (const VectorRenderer* vr = go->GetComponent<VectorRenderer>()) {
    const VectorPicture* pic = vr->localPicture();
    if (!pic || pic->shapes.empty()) return false;
    Rect r = pic->ContentBounds();
    lo = {r.xMin(), r.yMin()};
    hi = {r.xMax(), r.yMax()};
    return hi.x > lo.x && hi.y > lo.y;
  }
  return false;
}

}  // namespace engine::detail
