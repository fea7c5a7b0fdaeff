#pragma once
// Where the game screen sits in a window: scaled to fit keeping its aspect, centred, with bars
// on the two other sides. The presentation draws the frame into this box and the input maps
// window points back through it; both must use this one function, or clicks land beside what
// the picture shows.
//
// Window units are whatever the caller measures the window in: SDL mouse events and
// SDL_GetWindowSize give points, the renderer's output size gives pixels (more of them on a
// high-density display). The box comes out in the same units.
#include "engine/math/Math.h"

namespace engine {

struct WindowBox {
  int x = 0, y = 0, w = 0, h = 0;  // top-left corner (y down) and size, in window units
};

// The screen (screenW x screenH pixels) fitted into a window of windowW x windowH. A window
// or screen without area gives the whole window.
WindowBox FitScreenInWindow(int screenW, int screenH, int windowW, int windowH);

// A window point (window units, y down) as a game-screen point (pixels, y up, origin bottom
// left). Points on the bars fall outside 0..screenW / 0..screenH. A window without area is
// taken to be the screen itself.
Vector2 WindowPointToScreen(int screenW, int screenH, int windowW, int windowH, float x, float y);

}  // namespace engine
