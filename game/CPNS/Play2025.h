#pragma once
// A rotating promotion icon: every `interval` seconds the next picture under its first child
// fades in over the one shown, which is switched off once the fade is done.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

class Play2025 : public engine::Behaviour {
 public:
  struct AppInfo {
    std::string appleId;
    std::string packageName;
    std::string evtName;
  };

  // Product key -> app; carried for the scenes, nothing in the game reads it.
  std::map<std::string, AppInfo> configs;
  float interval = 3.0f;
  float fadeTime = 0.2f;
  std::vector<engine::Ref<engine::UI::Image>> icons;
  int total = 0;
  int idx = 0;
  float time = 0;

  Play2025();
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;
};
