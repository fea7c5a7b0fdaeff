/*
 * Holds the global state that object tests share and puts it back afterwards. SetUp clears the
 * engine, installs the recording services and points them at one room model; the game code asks
 * these services for its room, ground and cameras, and its sounds and effects end up in their
 * lists. Object and Box enter what they build in the room's tables, where game code can look it
 * up, so they need SetUp to have run. Time advances only when a test calls Run or RunSeconds.
 */
#pragma once
// A fresh world per test with one shown room (its model, ground and cameras given by recording
// services), and helpers that build room objects and containers from colliders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/Container/GroundContainer.h"
#include "Scripts/Component/Container/IContainer.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/Const/Layer.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/time/TimingModules.h"

namespace objects_test {

using Rindle::Component::BaseComponent;
using Rindle::Model::ComponentType;
using Rindle::Model::SceneModel;

// Adds nothing to the base, so tests using it see the shared behaviour alone.
class Thing : public BaseComponent {};

class RecordingServices : public Rindle::Component::ObjectServices {
 public:
  void PlaySound(const std::string& name, float volume) override {
    sounds.push_back(name);
    volumes.push_back(volume);
  }
  // Adds no volume, so sounds and volumes share an index only as long as no click has been
  // recorded.
  void PlayRandomClickSound() override { sounds.push_back("click"); }
  void ShowEffect(const std::string& name, engine::Vector3 position, int sortingOrder) override {
    // The position is dropped. An effect "x" shown at order 50 is kept as "x@50".
    effects.push_back(name + "@" + std::to_string(sortingOrder));
  }
  SceneModel* ActiveSceneModel() override { return room; }
  SceneModel* GetSceneModel(const std::string& name) override {
    for (auto* m : rooms)
      if (m->name == name) return m;
    return nullptr;
  }
  SceneModel* GetSceneModelByInstanceID(const std::string& id) override {
    // Searches the records and not the live objects, so a room that is not shown can be found as
    // well. The first room holding the id wins, and null means there is none.
    for (auto* m : rooms)
      if (m->allJObjectDatas.ContainsKey(id)) return m;
    return nullptr;
  }
  BaseComponent* Ground() override { return ground; }
  engine::Camera* UICamera() override { return ui; }
  engine::Camera* MainCamera() override { return main; }
  engine::Vector3 Left() override { return left; }
  engine::Vector3 Right() override { return right; }
  std::vector<Rindle::Component::Container::IContainer*> CharacterContainers() override { return characters; }
  BaseComponent* FindHand(BaseComponent* object) override {
    // Starts with the object itself and climbs through its parents. With no hand set, the walk
    // finds nothing and gives null.
    for (auto* p = object; p; p = p->parent())
      if (p == hand) return hand;
    return nullptr;
  }

  // The pointers here are not owned: the models belong to the tests, the components to the
  // engine's world.
  SceneModel* room = nullptr;
  std::vector<SceneModel*> rooms;
  BaseComponent* ground = nullptr;
  BaseComponent* hand = nullptr;
  engine::Camera* ui = nullptr;
  engine::Camera* main = nullptr;
  // The limits are so far out that ordinary test positions stay within them; a test that needs
  // them closer overwrites both.
  engine::Vector3 left{-1000, 0, 0};
  engine::Vector3 right{1000, 0, 0};
  std::vector<Rindle::Component::Container::IContainer*> characters;
  std::vector<std::string> sounds;
  std::vector<float> volumes;
  std::vector<std::string> effects;
};

class ObjectsTest : public ::testing::Test {
 protected:
  // The reset comes first, so whatever an earlier test left behind is gone before the room is
  // made. Preferences are kept in memory, so nothing is written to disk.
  void SetUp() override {
    ResetAll();
    engine::PlayerPrefs::OpenInMemory();
    services = std::make_shared<RecordingServices>();
    Rindle::Component::ObjectServices::Install(services);
    room = std::make_unique<SceneModel>("TestRoom");
    services->room = room.get();
    services->rooms = {room.get()};
    // The sink captures this fixture, so its id is kept to remove it in TearDown.
    m_sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
      logs.emplace_back(message);
    });
  }
  // The services are uninstalled last, so they are still there while the room and the world are
  // being taken down.
  void TearDown() override {
    room.reset();
    ResetAll();
    engine::Log::RemoveSink(m_sink);
    Rindle::Component::ObjectServices::Install(nullptr);
  }
  static void ResetAll() {
    ToolsByTovik::Timer::Timer::ResetPool();
    engine::Application::ResetWorld();
    engine::Time::Reset();
    // Comes after the world and clock resets, so the timing modules are put into the cleared
    // state.
    engine::InstallTimingModules();
  }
  static void Run(int frames) { engine::FrameLoop::RunFrames(frames); }
  // Adding a half rounds to the nearest frame: 0.7 s gives 42 frames even if the float product
  // falls just short of 42.
  static void RunSeconds(float s) { Run(static_cast<int>(s * 60.0f + 0.5f)); }

  // A room object of kind T whose box (the item box) has `size` and is centred at `at`.
  template <class T = Thing>
  T* Object(const std::string& id, engine::Vector3 at, engine::Vector2 size = {1, 1},
            ComponentType kind = ComponentType::Food) {
    auto* go = engine::GameObject::Create(id);
    go->transform()->SetPosition(at);
    // Objects carry a 3D box and containers a 2D one. Keep them apart, as the item box is measured
    // from the former and a container's range from the latter.
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize({size.x, size.y, 0.1f});
    T* c = go->AddComponent<T>();
    c->data->instanceId = id;
    c->data->name = id;
    c->data->componetType = kind;
    c->data->canDrag = true;
    room->allComponets.Set(id, engine::Ref<BaseComponent>(c));
    room->allDatas.Set(id, c->data);
    // The empty record lets a test see whether disposal removes the entry or keeps it.
    room->allJObjectDatas.Set(id, Rindle::Model::JObject::object());
    return c;
  }

  // A container of kind T whose range (a 2D box collider) has `size` and is centred at `at`.
  template <class T>
  T* Box(const std::string& id, engine::Vector3 at, engine::Vector2 size) {
    auto* go = engine::GameObject::Create(id);
    go->transform()->SetPosition(at);
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    T* c = go->AddComponent<T>();
    c->data->instanceId = id;
    c->data->name = id;
    // Containers are also listed here, but unlike objects they get no entry in allDatas or
    // allJObjectDatas.
    room->containers.emplace_back(c);
    room->allComponets.Set(id, engine::Ref<BaseComponent>(c));
    return c;
  }

  // The room's floor: a wide box whose top edge (the floor line) is at y = top.
  Rindle::Component::Container::GroundContainer* Floor(float top = 0) {
    // The ground's object stays at the origin; its collider reaches from top - 10 up to top.
    auto* g = Box<Rindle::Component::Container::GroundContainer>("Ground", {0, 0, 0}, {1000, 10});
    // The box is 10 high, so its centre lies 5 below the line: a top of -4 puts the centre at -9
    // and the range at -14 to -4.
    g->template GetComponent<engine::BoxCollider2D>()->SetOffset({0, top - 5});
    g->gameObject()->SetLayer(Rindle::Layer::GROUND);
    g->data->componetType = ComponentType::Ground;
    // Makes this the ground that the services hand out; without a floor they return null.
    services->ground = g;
    return g;
  }

  // A camera of ortho size 5 on a 1920x1080 screen, centred on (x, y).
  static engine::Camera* MakeCamera(const std::string& name, float x, float y, bool main) {
    auto* go = engine::GameObject::Create(name);
    if (main) go->SetTag("MainCamera");
    go->transform()->SetPosition({x, y, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    // The size is half the view height, so 10 units fill 1080 pixels, or 108 pixels a unit.
    cam->SetOrthographicSize(5);
    return cam;
  }

  // Finds the text anywhere within a message logged since SetUp.
  bool Logged(const std::string& part) const {
    for (auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::shared_ptr<RecordingServices> services;
  std::unique_ptr<SceneModel> room;
  std::vector<std::string> logs;

 private:
  int m_sink = 0;
};

}  // namespace objects_test
