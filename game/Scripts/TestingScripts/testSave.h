#pragma once
// Developer trial behaviour for a save-trial scene: at its first frame it prints the room-model
// manager and wires the scene's buttons: "Canvas/Button" goes to the scene "test2",
// "Canvas/Button (1)" prints how many live objects the room model "test" holds, "Canvas/Button
// (2)" and "Canvas/Button (3)" do nothing.
#include "engine/core/Behaviour.h"

class testSave : public engine::Behaviour {
 public:
  static constexpr const char* NextScene = "test2";
  static constexpr const char* TrialRoom = "test";

 protected:
  void Start() override;
};
