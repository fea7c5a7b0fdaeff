#pragma once
// Tweens of vector-picture renderers. The renderer is the tween's target, so killing the
// renderer's tweens stops it; a renderer that is destroyed ends it silently.
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"

namespace ToolsByTovik {

class SvgUtlly {
 public:
  SvgUtlly() = delete;

  // From the renderer's current colour to `endValue` in `duration` seconds.
  template <class R> static engine::Tween DOColor(R* renderer, engine::Color endValue, float duration) {
    return engine::DOColor(renderer, endValue, duration);
  }
};

}  // namespace ToolsByTovik
