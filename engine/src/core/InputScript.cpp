/*
 * Reads a JSON array of timed touches and keys into a list of input steps. LoadFile reads the
 * text, Parse checks that it is an array, and ParseStep turns each entry into one step with
 * exactly one action. The first bad entry rejects the whole script, so a caller gets a full list
 * or none. Messages are built from the inside out: ParseStep names the step and LoadFile puts the
 * path in front. The types of values are tested before they are converted, which keeps the JSON
 * library from throwing on a wrong type.
 */
#include "engine/core/InputScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

bool Point(const Json& j, Vector2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  double x = j[0].get<double>(), y = j[1].get<double>();
  // Screen points; anything beyond a float is no point on any screen.
  if (std::fabs(x) > 1e9 || std::fabs(y) > 1e9) return false;
  out = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

// Returns false so that a check can report and leave in one statement. The index counts from 0 but
// the message from 1: the first entry is "step 1". `error` may be null when the caller wants no
// text.
bool Fail(std::string* error, std::size_t index, const std::string& what) {
  if (error) *error = "step " + std::to_string(index + 1) + ": " + what;
  return false;
}

// Fills `step` as it goes, so after a failure it is half set and must be dropped, as Parse does.
// Keys it does not look up are ignored.
bool ParseStep(const Json& j, std::size_t index, InputStep& step, std::string* error) {
  if (!j.is_object()) return Fail(error, index, "not a JSON object");
  auto at = j.find("at");
  if (at == j.end() || !at->is_number()) return Fail(error, index, "\"at\" (seconds) is missing or not a number");
  step.at = at->get<double>();
  // Negated on purpose of the comparison: a NaN fails it as well, which `at < 0` would let
  // through.
  if (!(step.at >= 0.0)) return Fail(error, index, "\"at\" must not be negative");
  if (auto sc = j.find("scene"); sc != j.end()) {
    if (!sc->is_string() || sc->get<std::string>().empty()) return Fail(error, index, "\"scene\" must be a scene name");
    step.scene = sc->get<std::string>();
  }
  if (auto f = j.find("finger"); f != j.end()) {
    // A number written as 1.0 is stored as a float and is refused here.
    if (!f->is_number_integer() || f->get<int>() < 0 || f->get<int>() > 9) {
      return Fail(error, index, "\"finger\" must be an integer from 0 to 9");
    }
    step.finger = f->get<int>();
  }
  // These names are the script's keys and have to match InputActionName, which lists them a second
  // time.
  static const std::pair<const char*, InputAction> kActions[] = {
      {"tap", InputAction::Tap},   {"down", InputAction::Down},           {"move", InputAction::Move},
      {"up", InputAction::Up},     {"drag", InputAction::Drag},           {"key", InputAction::Key},
      {"tapObject", InputAction::TapObject}, {"dragObject", InputAction::DragObject}};
  const char* actionName = nullptr;
  for (const auto& [name, action] : kActions) {
    if (!j.contains(name)) continue;
    // Goes through the whole table even after a hit, so a step with both "tap" and "up" is refused
    // instead of quietly losing one.
    if (actionName) return Fail(error, index, std::string("has both \"") + actionName + "\" and \"" + name + "\"");
    actionName = name;
    step.action = action;
  }
  if (!actionName) {
    return Fail(error, index, "no action (tap, down, move, up, drag, key, tapObject or dragObject)");
  }
  // The const operator[] must not be used on a missing key; the loop above has shown that this one
  // is present.
  const Json& a = j[actionName];
  // A missing "duration" gives the fallback, zero is accepted, and a negative or non-numeric value
  // fails.
  auto duration = [&](const Json& from, double fallback) -> bool {
    step.duration = fallback;
    if (auto d = from.find("duration"); d != from.end()) {
      if (!d->is_number() || d->get<double>() < 0) return false;
      step.duration = d->get<double>();
    }
    return true;
  };
  switch (step.action) {
    case InputAction::Tap:
    case InputAction::Down:
    case InputAction::Move:
    case InputAction::Up:
      if (!Point(a, step.point)) return Fail(error, index, std::string("\"") + actionName + "\" must be a point [x, y]");
      break;
    case InputAction::Drag: {
      // Two forms are accepted: {"at": 1, "drag": {"from": [0, 0], "to": [9, 9]}} and the flat one
      // with "from" and "to" beside "drag". With the nested form "duration" is read from inside as
      // well, and one placed beside "drag" is not looked at.
      const Json& src = a.is_object() ? a : j;
      if (!src.contains("from") || !Point(src["from"], step.from)) {
        return Fail(error, index, "drag needs \"from\": [x, y]");
      }
      if (!src.contains("to") || !Point(src["to"], step.to)) return Fail(error, index, "drag needs \"to\": [x, y]");
      step.hasTo = true;
      if (!duration(src, InputScript::kDefaultDragDuration)) {
        return Fail(error, index, "\"duration\" must be a number of seconds, not negative");
      }
      break;
    }
    case InputAction::Key:
      if (!a.is_string() || a.get<std::string>() != "back") return Fail(error, index, "\"key\" must be \"back\"");
      step.key = a.get<std::string>();
      break;
    case InputAction::TapObject:
      if (!a.is_string() || a.get<std::string>().empty()) {
        return Fail(error, index, "\"tapObject\" must name an object");
      }
      step.object = a.get<std::string>();
      break;
    case InputAction::DragObject: {
      if (!a.is_string() || a.get<std::string>().empty()) {
        return Fail(error, index, "\"dragObject\" must name an object");
      }
      step.object = a.get<std::string>();
      bool hasTo = j.contains("to"), hasToObject = j.contains("toObject");
      // Equal flags mean both or neither were given, and either case leaves the end of the drag
      // undecided.
      if (hasTo == hasToObject) return Fail(error, index, "dragObject needs exactly one of \"to\" and \"toObject\"");
      if (hasTo) {
        if (!Point(j["to"], step.to)) return Fail(error, index, "\"to\" must be a point [x, y]");
        step.hasTo = true;
      } else {
        if (!j["toObject"].is_string() || j["toObject"].get<std::string>().empty()) {
          return Fail(error, index, "\"toObject\" must name an object");
        }
        step.toObject = j["toObject"].get<std::string>();
        // Optional, and read just for a "toObject" target; beside "to" it has no effect.
        if (j.contains("toOffset") && !Point(j["toOffset"], step.toOffset))
          return Fail(error, index, "\"toOffset\" must be a point [dx, dy]");
      }
      if (!duration(j, InputScript::kDefaultDragDuration)) {
        return Fail(error, index, "\"duration\" must be a number of seconds, not negative");
      }
      break;
    }
  }
  return true;
}

}  // namespace

// Steps keep the order of the text and are not sorted by "at". An empty array is a valid script
// without steps.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
  // The false argument turns exceptions off: bad text comes back as a discarded value.
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = "not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_array()) {
    if (error) *error = "the script must be a JSON array of steps";
    return std::nullopt;
  }
  InputScript script;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    InputStep step;
    if (!ParseStep(doc[i], i, step, error)) return std::nullopt;
    script.steps.push_back(std::move(step));
  }
  return script;
}

std::optional<InputScript> InputScript::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // Collected apart from `error`, so the path can be put in front: "a.json: step 2: not a JSON
  // object".
  std::string inner;
  auto script = Parse(ss.str(), &inner);
  if (!script && error) *error = path + ": " + inner;
  return script;
}

const char* InputActionName(InputAction action) {
  switch (action) {
    case InputAction::Tap: return "tap";
    case InputAction::Down: return "down";
    case InputAction::Move: return "move";
    case InputAction::Up: return "up";
    case InputAction::Drag: return "drag";
    case InputAction::Key: return "key";
    case InputAction::TapObject: return "tapObject";
    case InputAction::DragObject: return "dragObject";
  }
  return "?";
}

}  // namespace engine
