#pragma once
// The shipped room scenes in a headless world: every engine module and every game type the
// executable wires, a null drawing device of 1920 x 1080, and touches injected through the
// engine's input like a finger's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/GameRegistration.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/time/TimingModules.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenComponents.h"
#include "game/fixture/WorldFixture.h"

namespace scenes_test {

inline const std::vector<std::string>& Rooms() {
  static const std::vector<std::string> rooms = {"PlayGround", "Restaurant", "ArtClassRoom", "MusicRoom",
                                                 "ClassRoom",  "Laboratory", "OfficeRoom"};
  return rooms;
}

class RoomSceneFixture : public corefw_test::WorldFixture {
 protected:
  // Every type and module the executable wires, with what a test adds.
  explicit RoomSceneFixture(game_test::WorldOptions more = {}) : WorldFixture(WithGameTypes(more)) {}
  static game_test::WorldOptions WithGameTypes(game_test::WorldOptions options) {
    options.gameTypes = true;
    return options;
  }
  void SetUp() override {
    WorldFixture::SetUp();
    engine::InputSystem::SetTouchSupported(true);
    m_sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
      if (level != engine::LogLevel::Info) problems.emplace_back(message);
    });
  }
  void TearDown() override { engine::Log::RemoveSink(m_sink); }

  static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }
  static void RunUntil(const std::function<bool()>& done, int limit = 900) {
    for (int i = 0; i < limit && !done(); ++i) Run(1);
  }

  // Start-up, then the town map through the loading manager (the game installed and playing).
  static void StartOnMap() {
    Rindle::Manager::GameManager::Instance();
    auto* lm = Rindle::Manager::LoadingManager::Instance();
    Run(1);
    lm->SetTargetScene("Map");
    engine::SceneManager::LoadScene("Map");
    RunUntil([] { return Active() == "Map"; });
    Seconds(1.5f);  // the rooms read their records one second after start-up
  }
  // From the map (or a room) into `room`, until its loading panel has gone.
  static void EnterRoom(const std::string& room) {
    auto* lm = Rindle::Manager::LoadingManager::Instance();
    Rindle::LoadSceneTools::ToScene(room);
    RunUntil([&] { return Active() == room && lm->CurLoadState() == Rindle::Manager::LoadingManager::LoadState::None; });
  }

  // A finger pressed at `from`, moved to `to` in `steps` frames, held one frame, released.
  static void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 20) {
    engine::InputSystem::InjectTouchDown(0, from);
    Run(1);
    for (int i = 1; i <= steps; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(steps);
      engine::InputSystem::InjectTouchMove(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      Run(1);
    }
    Run(1);
    engine::InputSystem::InjectTouchUp(0, to);
    Run(1);
  }

  std::vector<std::string> problems;

 private:
  int m_sink = -1;
};

}  // namespace scenes_test
