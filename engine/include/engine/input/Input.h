#pragma once
// What game code reads of the input: this frame's touches, the mouse and keys, in the manner
// of the engine the game was written for. Everything is sampled once per frame, in the frame
// loop's input phase (InputSystem::Sample), and stays fixed for the rest of the frame.
//
// Screen coordinates are pixels of the game screen with the origin at the bottom left, y up
// (as cameras' screen points).
//
// Touch phases: a finger's first frame is Began (delta 0); a frame in which it moved is Moved;
// a frame without movement is Stationary; its last frame is Ended (lifted) or Canceled (taken
// away by the system, e.g. the window lost focus). A finger that goes down and up between two
// frames is still reported Began and then Ended in the next frame, so no phase is lost.
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;                 // 0..9, the lowest free id when the finger went down
  Vector2 position;
  Vector2 rawPosition;              // where the finger went down
  Vector2 deltaPosition;            // movement since the previous frame's sample
  float deltaTime = 0.0f;           // unscaled seconds since the finger's previous change
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
  None,
  Escape,  // also the Android back key
  Return,
  Space,
  Backspace,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Count
};

class Input {
 public:
  static constexpr int kMaxTouches = 10;

  // Touches of this frame in the order the fingers went down, Ended/Canceled ones included.
  static int touchCount();
  // The i-th touch (0 <= i < touchCount()); a default Touch for an index out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  // True: the game reads touches (the mouse's left button is also reported as finger 0, see
  // InputSystem::SetMouseDrivesTouch). Default true, as on the phones the game targets.
  static bool touchSupported();
  static bool multiTouchEnabled() { return true; }
  // When on (default), the first finger also acts as mouse button 0 with its position.
  static bool simulateMouseWithTouches();

  // x, y in screen pixels; z is 0.
  static Vector3 mousePosition();
  // Buttons: 0 left, 1 right, 2 middle.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetMouseButton(int button);

  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool anyKeyDown();
};

}  // namespace engine
