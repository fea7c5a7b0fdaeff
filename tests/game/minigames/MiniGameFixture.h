#pragma once
// The shipped mini-game scenes in a headless world, entered through the loading manager as a
// room's button or the map's carousel enters them, with the interstitial recorded and run at
// once and the analytics events read from the facade's log lines.
#include <functional>
#include <string>
#include <vector>

#include "Scripts/Core/Loader/AssetBundleAsyncManager.h"
#include "Scripts/Game/MiniGameFrame.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Map/MapNav.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "engine/vector/VectorAsset.h"
#include "engine/vector/VectorRenderer.h"
#include "game/scenes/RoomSceneFixture.h"

namespace minigames_test {

using Rindle::Game::MiniGameFrame;
using Rindle::Manager::LoadingManager;

class MiniGameFixture : public scenes_test::RoomSceneFixture {
 protected:
  void SetUp() override {
    RoomSceneFixture::SetUp();
    // What the room scenes' fixture leaves out and the games use: vector pictures, 2D physics.
    engine::RegisterVectorTypes(engine::Registry::Default());
    engine::RegisterVectorAssets();
    engine::Physics2D::InstallFrameHook();
    engine::PlayerPrefs::OpenInMemory();
    engine::PlayerPrefs::DeleteAll();
    engine::Application::SetPlaying(true);
    Rindle::Map::MapNav::Reset();
    Rindle::InstallGame();
    MiniGameFrame::ShowAdSeam() = [this](std::function<void()> then) {
      ++ads;
      if (then) then();
    };
    m_events = engine::Log::AddSink([this](engine::LogLevel, std::string_view m) {
      static const std::string prefix = "----------------";
      if (m.substr(0, prefix.size()) == prefix) events.emplace_back(m.substr(prefix.size()));
    });
    Rindle::Manager::GameManager::Instance();
    lm = LoadingManager::Instance();
    Run(1);
  }
  void TearDown() override {
    // Loads still queued would wait at the head of the loader's queue for ever once this world
    // is gone, and hold back every load of the next test in this process: let them arrive.
    auto* queue = Rindle::Manager::AssetBundleAsyncManager::Instance();
    RunUntil([queue] { return queue->loaders.empty(); }, 1200);
    engine::Log::RemoveSink(m_events);
    MiniGameFrame::ShowAdSeam() = nullptr;
    engine::Platform::ClearSystemLanguage();
    ToolsByTovik::MyTools::ResetIsChinese();
    Rindle::Map::MapNav::Reset();
    engine::Application::SetPlaying(false);
    RoomSceneFixture::TearDown();
  }

  static void RunUntil(const std::function<bool()>& done, int limit = 1200) {
    for (int i = 0; i < limit && !done(); ++i) Run(1);
  }
  static bool Idle() { return LoadingManager::Instance()->CurLoadState() == LoadingManager::LoadState::None; }
  static bool PanelShown() { return LoadingManager::Instance()->gameObject()->activeSelf(); }

  // Enters `scene` as its room's button does (mapRun false) or as the map's carousel does, and
  // runs until its loading panel has gone (or `limit` frames).
  void Enter(const std::string& scene, bool mapRun, int limit = 1200) {
    const auto& door = MiniGameFrame::DoorOf(scene);
    const std::string from = mapRun ? "Map" : door.room;
    lm->SetNowScene(from);
    lm->SetTargetScene(from);
    if (!door.soundGroup.empty()) Rindle::Manager::SoundManager::Instance()->Load(door.soundGroup);
    lm->LoadingScene(scene, false);
    if (mapRun) {
      lm->StartMiniScene = "Map";
      lm->RemoveName = scene + "_mi";
      lm->canMiniGame = true;
    } else {
      lm->StartMiniScene.clear();
    }
    RunUntil([&] { return Active() == scene && Idle() && !PanelShown(); }, limit);
    Run(1);
  }

  static void Click(const std::string& path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    ASSERT_NE(go, nullptr) << path;
    go->GetComponent<engine::UI::Button>()->Click();
  }
  // The screen point of a world point (main camera).
  static engine::Vector2 Screen(engine::Vector3 world) {
    engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // A screen point whose world point through the main camera is `world` exactly in x and y
  // where the camera's float mapping has one (else the nearest), so that thresholds in world
  // units can be met exactly by injected touches.
  static engine::Vector2 ExactScreen(engine::Vector2 world);
  static bool Playing(const std::string& sound) {
    auto* sm = Rindle::Manager::SoundManager::Instance();
    auto item = sm->Contains(sm->GetInfo(sound));
    return item && item->Source() && item->Source()->isPlaying();
  }
  bool Sent(const std::string& event) const {
    for (const auto& e : events)
      if (e == event) return true;
    return false;
  }
  static bool NextRoomShown() {
    engine::GameObject* go = engine::GameObject::Find("Canvas/backRec");
    return go && go->activeInHierarchy();
  }

  LoadingManager* lm = nullptr;
  int ads = 0;
  std::vector<std::string> events;

 private:
  int m_events = -1;
};

}  // namespace minigames_test

namespace minigames_test {

// The shipped assets seen through a folder of links, with some files left out; the engine reads
// from it while the helper lives.
class ShadowAssets {
 public:
  explicit ShadowAssets(std::vector<std::string> omitted);  // paths below assets/, e.g. "Resources/SVG/..."
  ~ShadowAssets();
  ShadowAssets(const ShadowAssets&) = delete;
  ShadowAssets& operator=(const ShadowAssets&) = delete;

 private:
  std::string m_root;
};

// While it lives, the painting game plays `picture` (set on the controller as the scene starts).
class ForcedPicture {
 public:
  explicit ForcedPicture(std::string picture);
  ~ForcedPicture();
  ForcedPicture(const ForcedPicture&) = delete;
  ForcedPicture& operator=(const ForcedPicture&) = delete;

 private:
  int m_id = 0;
};

}  // namespace minigames_test
