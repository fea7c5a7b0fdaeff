/*
 * Scales a game screen to fit a window without distorting it, centres it, and maps window points
 * back into that screen. Both functions share one box calculation, so drawing and pointer input
 * agree.
 */
#include "engine/input/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

WindowBox FitScreenInWindow(int screenW, int screenH, int windowW, int windowH) {
  if (windowW <= 0 || windowH <= 0 || screenW <= 0 || screenH <= 0) return {0, 0, std::max(windowW, 0), std::max(windowH, 0)};
  const double scale = std::min(static_cast<double>(windowW) / screenW, static_cast<double>(windowH) / screenH);
  // Rounding can give 0 for a very thin screen: 1000x1 in 100x100 has scale 0.1 and height 0,
  // raised to 1.
  const int w = std::clamp(static_cast<int>(std::lround(screenW * scale)), 1, windowW);
  const int h = std::clamp(static_cast<int>(std::lround(screenH * scale)), 1, windowH);
  return {(windowW - w) / 2, (windowH - h) / 2, w, h};
}

// An 800x600 screen in a 1000x600 window starts at x 100, so point (500, 150) becomes (400, 450)
// with y counted upwards.
Vector2 WindowPointToScreen(int screenW, int screenH, int windowW, int windowH, float x, float y) {
  if (windowW <= 0 || windowH <= 0) {
    windowW = screenW;
    windowH = screenH;
  }
  const WindowBox box = FitScreenInWindow(screenW, screenH, windowW, windowH);
  if (box.w <= 0 || box.h <= 0) return {x, static_cast<float>(screenH) - y};
  const float sx = (x - static_cast<float>(box.x)) * static_cast<float>(screenW) / static_cast<float>(box.w);
  const float sy = (y - static_cast<float>(box.y)) * static_cast<float>(screenH) / static_cast<float>(box.h);
  return {sx, static_cast<float>(screenH) - sy};
}

}  // namespace engine
