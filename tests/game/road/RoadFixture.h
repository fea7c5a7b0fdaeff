#pragma once
// The test world for the touch, view-stack and transition managers: fixed frames, a
// private assets folder (scenes and templates written by the test), scripted touches, default
// services, and an error-log capture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CPNS/CPViewsRegistration.h"
#include "Scripts/Manager/SceneFlowRegistration.h"
#include "Scripts/Manager/SceneServices.h"
#include "Scripts/Manager/TouchManager.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/time/TimingModules.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/UI.h"
#include "game/fixture/GameWorld.h"

namespace road_test {

class RoadFixture : public game_test::GameWorld {
 protected:
  // The asset queue pumps only while the game runs.
  RoadFixture() : GameWorld({.timing = true, .physics = true, .playing = true, .tempAssets = true}) {}
  void SetUp() override {
    GameWorld::SetUp();
    engine::RegisterUITypes(engine::Registry::Default());
    Rindle::Manager::RegisterSceneFlowTypes(engine::Registry::Default());
    CPNS::RegisterCPViewTypes(engine::Registry::Default());  // the panel's promotion row
    std::filesystem::create_directories(AssetsRoot() / "Resources" / "View");
    std::filesystem::copy_file(std::filesystem::path(SCHOOLTOWN_ASSETS_DIR) / "Resources/View/LoadingPanel.prefab",
                               AssetsRoot() / "Resources/View/LoadingPanel.prefab");
    m_sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
      if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
    Rindle::Manager::TouchManager::SetTouchSource([this] { return touches; });
    // No banner in these tests unless one scripts it.
    Rindle::Manager::SceneServices::BannerIsShow() = [] { return false; };
    Rindle::Manager::SceneServices::BannerHeightInPixels() = [] { return 0.0f; };
    Rindle::Manager::SceneServices::ShowBanner() = [] {};
  }

  void WriteAsset(const std::string& relative, const std::string& text) { WriteAssetFile(relative, text); }
  void WriteScene(const std::string& name) {
    WriteAsset("Scenes/" + name + ".json", R"({"objects": [{"name": "Marker_)" + name + R"("}]})");
  }

  static void Step() { engine::FrameLoop::RunFrame(); }

  bool LoggedError(const std::string& part) const {
    for (const auto& e : errors)
      if (e.find(part) != std::string::npos) return true;
    return false;
  }

  // A main camera at z -10 looking along +z.
  static engine::Camera* MakeMainCamera() {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(engine::Vector3(0, 0, -10));
    return go->AddComponent<engine::Camera>();
  }

  // A touch of this frame.
  static engine::Touch T(int finger, engine::TouchPhase phase, engine::Vector2 pos = {960, 540}) {
    engine::Touch t;
    t.fingerId = finger;
    t.phase = phase;
    t.position = pos;
    return t;
  }

  std::vector<engine::Touch> touches;
  std::vector<std::string> errors;

 private:
  int m_sink = 0;
};

}  // namespace road_test
