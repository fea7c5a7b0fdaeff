#pragma once
// The --input script: a JSON array of steps run in order. Each step has "at" (seconds of game
// time; with "scene": NAME the step first waits until NAME is the active scene and "at"
// counts from its activation) and exactly one action:
//   {"at": 1.0, "tap": [960, 540], "finger": 0}
//   {"at": 1.0, "down": [x, y]}  {"at": 1.1, "move": [x, y]}  {"at": 1.2, "up": [x, y]}
//   {"at": 2.0, "drag": {"from": [x, y], "to": [x, y], "duration": 0.5}}
//       (from/to/duration may also sit on the step itself)
//   {"at": 3.0, "key": "back"}
//   {"at": 4.0, "tapObject": "Canvas/Start"}
//   {"at": 5.0, "dragObject": "Apple", "to": [x, y]}  or  "toObject": "Plate", "duration": 0.5
//       (with "toObject", "toOffset": [dx, dy] moves the end point by that many pixels: a
//       carried object hangs above the finger, so landing it on a thing means aiming below it)
// Screen points are pixels of the game screen. The kernel only parses and validates; the input
// module plays the steps.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class InputAction { Tap, Down, Move, Up, Drag, Key, TapObject, DragObject };

struct InputStep {
  double at = 0.0;
  std::string scene;  // "" = no scene wait
  InputAction action = InputAction::Tap;
  int finger = 0;
  Vector2 point;        // tap, down, move, up
  Vector2 from;         // drag
  Vector2 to;           // drag; dragObject with a point target
  bool hasTo = false;   // dragObject: `to` given
  double duration = 0;  // drag, dragObject (default 0.3 s)
  std::string key;      // key: "back"
  std::string object;   // tapObject, dragObject: scene path or room object data name
  std::string toObject; // dragObject with an object target
  Vector2 toOffset;     // dragObject with an object target: pixels added to its point
};

struct InputScript {
  std::vector<InputStep> steps;

  static constexpr double kDefaultDragDuration = 0.3;
  // nullopt with `error` set ("step 3: ...") when the text is not a valid script.
  static std::optional<InputScript> Parse(std::string_view json, std::string* error);
  static std::optional<InputScript> LoadFile(const std::string& path, std::string* error);
};

const char* InputActionName(InputAction action);

}  // namespace engine
