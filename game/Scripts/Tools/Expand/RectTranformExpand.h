#pragma once
// Operations on user-interface rectangles.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace ToolsByTovik {

class RectTranformExpand {
 public:
  RectTranformExpand() = delete;
  // The descendant at `path`, null when none or not a rectangle.
  static engine::RectTransform* FindChildBytovik(const engine::RectTransform* rect, std::string_view path);
  static engine::RectTransform* GetChildBytovik(const engine::RectTransform* rect, int index);
  static engine::RectTransform* SetAnchorPosX(engine::RectTransform* rect, float x);
  template <class T> static T* AddComponent(engine::RectTransform* rect) {
    return rect->gameObject()->template AddComponent<T>();
  }
};

}  // namespace ToolsByTovik
