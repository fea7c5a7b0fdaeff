/*
 * Gives the content tests a world in which whole rooms can be entered and left without a screen.
 * SetUp registers the types before any room is built, then installs the services and starts
 * collecting error messages. A test calls BuildScene and StartManager in that order, makes a room
 * active, and runs frames until the services' finished count leaves zero. The services, the
 * manager and the error list are members, so a test can reset the count or clear the errors
 * between steps.
 */
#pragma once
// A headless world over the shipped assets: the engine's and the game's object types registered,
// an in-memory preferences store, and room services that answer from the real resource store and
// record the loading count.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/Character/CharacterRegistration.h"
#include "Scripts/Component/Container/ContainerKindsRegistration.h"
#include "Scripts/Component/ArtClassRoom/DrawingRegistration.h"
#include "Scripts/Component/ItemKindsRegistration.h"
#include "Scripts/Component/ObjectRegistration.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Other/RoomPropsRegistration.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/fixture/GameWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/time/Time.h"
#include "engine/time/TimingModules.h"
#include "engine/tween/TweenComponents.h"

namespace content_test {

using Rindle::Model::JObject;

// The names do several jobs: scene name for the manager, file name of the shipped records, start
// of the preferences key and suffix of the test names. GoogleTest takes only letters, digits and
// underscores in that suffix.
inline const std::vector<std::string>& RoomNames() {
  static const std::vector<std::string> names{"PlayGround", "Restaurant", "ArtClassRoom", "MusicRoom",
                                              "ClassRoom",  "Laboratory", "OfficeRoom"};
  return names;
}

// The parsed text asset at `path` (below assets/Resources, no extension); null when absent.
inline JObject ShippedJson(const std::string& path) {
  // A missing asset gives a null value whose size is 0 and which loops over nothing, so callers
  // see it as no records. Text that is not valid JSON makes parse throw.
  auto asset = engine::Resources::Load<engine::TextAsset>(path);
  if (!asset) return JObject();
  return JObject::parse(asset->text());
}

// Tests poll finished to learn that a room has loaded. It only counts up, so a test that enters
// several rooms has to set it back to 0 before each one.
class CountingServices : public Rindle::Seam::RoomServices {
 public:
  void SetABCount(int count) override { abCount = count; }
  void LoadingFinish() override { ++finished; }
  bool HasSoundTable(const std::string&) override { return false; }
  // Stays -1 until SetABCount is first called, which keeps "not told yet" apart from a count of 0.
  int abCount = -1;
  int finished = 0;
};

class ContentTest : public game_test::GameWorld {
 protected:
  // Pictures load through the render module's loaders.
  ContentTest() : GameWorld({.timing = true, .render = true, .animation = true, .particles = true, .physics = true}) {}
  void SetUp() override {
    GameWorld::SetUp();
    auto& registry = engine::Registry::Default();
    Rindle::Component::RegisterObjectTypes(registry);
    Rindle::Other::RegisterRoomPropTypes(registry);
    Rindle::Component::RegisterItemKindTypes(registry);
    Rindle::Component::Character::RegisterCharacterTypes(registry);
    Rindle::Component::Container::RegisterContainerKinds(registry);
    Rindle::Component::RegisterDrawingTypes(registry);
    engine::RegisterTweenTypes(registry);
    services = std::make_shared<CountingServices>();
    Rindle::Seam::RoomServices::Install(services);
    // The sink holds a pointer to this fixture, so it has to be removed before the fixture goes
    // away. Only messages at Error level are kept.
    m_sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
      if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
  }
  void TearDown() override {
    // The manager goes first, while the sink is still in place, so errors logged during its
    // destruction are still collected.
    manager.reset();
    engine::Log::RemoveSink(m_sink);
  }

  // The frame of a room scene that the room unit binds to.
  static void BuildScene() {
    // The later code finds these objects by name and tag, so the spelling has to stay as it is.
    // MaxLeft and MaxRight put the room's ends at x -15 and 15.
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->SetOrthographicSize(5.4f);
    cam->transform()->SetPosition({0, 0, -10});
    engine::GameObject::Create("light", cam->transform());
    auto* canvas = engine::GameObject::Create("Canvas");
    engine::GameObject::Create("CharacterRoot", canvas->transform());
    auto* bg = engine::GameObject::Create("BackGround");
    engine::GameObject::Create("MaxLeft", bg->transform())->transform()->SetPosition({-15, 0, 0});
    engine::GameObject::Create("MaxRight", bg->transform())->transform()->SetPosition({15, 0, 0});
  }

  void StartManager() {
    manager = std::make_unique<Rindle::Manager::SceneModelManager>();
    manager->Init();
    // Both room tests ask for scene models only after these frames have run.
    engine::FrameLoop::RunFrames(70);
  }

  std::shared_ptr<CountingServices> services;
  std::unique_ptr<Rindle::Manager::SceneModelManager> manager;
  std::vector<std::string> errors;

 private:
  int m_sink = -1;
};

}  // namespace content_test
