/*
 * Runs the room code in a small world that a test fills and then inspects. Records and templates
 * are written as asset files, the manager reads them and builds rooms over several frames, and
 * what the rooms ask of sound, loading and events comes back as strings in RecordingServices. The
 * usual order is to write the assets, then call BuildScene, StartManager, Enter and Leave, since
 * the records are read while StartManager runs. The services are installed in SetUp, before a
 * manager exists. Room, Enter and Leave use the manager without checking it, so they need
 * StartManager first.
 */
#pragma once
// The test world with a temporary assets folder, an in-memory preferences store, the
// room services recorded, and object kinds a room can be built from:
//   RoomObject    a plain room object,
//   RoomBox       a drop target (its Items table is the real one; `items` lists what came in),
//   RoomCharacter a character without a body (it records postures and stowing).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/Container/IContainer.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Model/Unit/NuboUnit.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/time/Time.h"
#include "game/fixture/GameWorld.h"

namespace rooms_test {

using Rindle::Component::BaseComponent;
using Rindle::Manager::SceneModelManager;
using Rindle::Model::JObject;
using Rindle::Model::SceneModel;

// Adds no behaviour; it gives the registry a concrete type to create for templates that name
// "RoomObject".
class RoomObject : public BaseComponent {};

class RoomBox : public BaseComponent, public Rindle::Component::Container::IContainer {
 public:
  bool IsActive() override { return true; }
  // The answer ignores the object, so a test opens or closes the box for all drops through
  // `accepts`.
  bool CanComeIn(BaseComponent* object) override { return accepts; }
  // The rank is kept as an int and narrowed here, so test values should stay within the int16_t
  // range.
  int16_t order() override { return static_cast<int16_t>(rank); }
  void SetOrder(int16_t value) override { rank = value; }
  Rindle::Component::Container::ItemTable& Items() override { return table; }
  void SetItems(Rindle::Component::Container::ItemTable t) override { table = std::move(t); }
  void SortingChild() override {}
  // Arrivals are only added and ComeOut removes nothing, so `items` is a history of what came in,
  // not the present content. The id is kept, not the pointer, so it stays readable after the
  // object is gone.
  void ComeIn(BaseComponent* object) override { items.push_back(object->data->instanceId); }
  void ComeOut(const std::string& id) override {}
  // A box one unit wide around the current position, so moving the transform moves the range that
  // the container search sees.
  engine::Bounds GetRange() override { return engine::Bounds(transform()->position(), {1, 1, 1}); }
  std::vector<std::string> items;
  Rindle::Component::Container::ItemTable table;
  bool accepts = true;
  int rank = 0;
};

class RoomCharacter : public Rindle::Component::Character::CommonCharacter {
 public:
  void PlayHumanState(Rindle::Model::HumanState state) override { postures.push_back(static_cast<int>(state)); }
  void Dispose(bool disposing) override {
    // Only calls with false count as stowing. The base version runs in both cases, so its own
    // clean-up is not lost.
    if (!disposing) ++stowed;
    CommonCharacter::Dispose(disposing);
  }
  std::vector<int> postures;
  int stowed = 0;
};

// Records what the rooms ask of their neighbours.
class RecordingServices : public Rindle::Seam::RoomServices {
 public:
  void SetABCount(int count) override { calls.push_back("SetABCount:" + std::to_string(count)); }
  void LoadingFinish() override {
    // Counted apart from the call list, because Called can tell that the loading finished but not
    // that it finished twice.
    ++finished;
    calls.push_back("LoadingFinish");
  }
  void LoadPrefab(const std::string& path, PrefabDone done) override {
    prefabRequests.push_back(path);
    // Recording does not replace the load: the base class still queues it, so templates arrive
    // over later frames as usual.
    RoomServices::LoadPrefab(path, std::move(done));
  }
  // Sprites named in `sprites` are held until DeliverSprites; others go to the default queue.
  void LoadSprite(const std::string& path, SpriteDone done) override {
    auto it = sprites.find(path);
    if (it == sprites.end()) return RoomServices::LoadSprite(path, std::move(done));
    heldSprites.emplace_back(it->second, std::move(done));
  }
  void DeliverSprites() {
    // The list is moved out before the callbacks run, because a callback may request another held
    // sprite and so append to heldSprites, which would invalidate the loop. Such a request waits
    // for the next DeliverSprites.
    auto held = std::move(heldSprites);
    heldSprites.clear();
    for (auto& [sprite, done] : held) done(sprite);
  }
  // One answer for all rooms. It is false by default, so a room's loading does not wait for a
  // sound batch unless a test asks for it.
  bool HasSoundTable(const std::string& room) override { return soundTables; }
  void LoadSceneSounds(const std::string& room) override { calls.push_back("LoadScene:" + room); }
  void PlayBGM(const std::string& name) override { calls.push_back("PlayBGM:" + name); }
  void Play(const std::string& name) override { calls.push_back("Play:" + name); }
  void StopAll() override { calls.push_back("StopAll"); }
  void UnLoad(const std::string& room) override { calls.push_back("UnLoad:" + room); }
  void LogEvent(const std::string& name, bool timed) override { calls.push_back("LogEvent:" + name); }
  void EndTimeEvent(const std::string& name) override { calls.push_back("EndTimeEvent:" + name); }
  void RaiseRoomEvent(const std::string& room) override { calls.push_back("RoomEvent:" + room); }
  // Matches a whole entry, such as "RoomEvent:Restaurant"; a part of one is not found, unlike in
  // LoggedPart.
  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

  std::vector<std::string> calls;
  std::vector<std::string> prefabRequests;
  int finished = 0;
  bool soundTables = false;
  std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;
  std::vector<std::pair<std::shared_ptr<engine::Sprite>, SpriteDone>> heldSprites;
};

class RoomTest : public game_test::GameWorld {
 protected:
  RoomTest() : GameWorld({.tempAssets = true}) {}
  void SetUp() override {
    GameWorld::SetUp();
    auto& registry = engine::Registry::Default();
    registry.Register<RoomObject>("RoomObject");
    registry.Register<RoomBox>("RoomBox");
    registry.Register<RoomCharacter>("RoomCharacter");
    // A new recorder for each SetUp, so calls and counters start from zero even when a test
    // restarts the world inside a loop.
    services = std::make_shared<RecordingServices>();
    Rindle::Seam::RoomServices::Install(services);
    m_sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
      // Info messages are dropped, so a search through the logs sees only the other levels.
      if (level != engine::LogLevel::Info) logs.emplace_back(message);
    });
    for (const char* kind : {"RoomObject", "RoomBox", "RoomCharacter"}) Template(kind, kind);
    Template("Empty", "");
  }

  void TearDown() override {
    // The objects go before the managers and rooms their records point into.
    engine::Application::ResetWorld();
    manager.reset();
    // The sink's callback holds a pointer to this fixture, so it must be gone before the fixture
    // is. Removing it last still collects what is logged while the world and the manager are torn
    // down.
    engine::Log::RemoveSink(m_sink);
  }

  // Starts the world over inside a test; the installed services and the store stay.
  static void ResetAll() {
    Rindle::Seam::RoomServices::ResetQueue();
    ToolsByTovik::Timer::Timer::ResetPool();
    engine::Application::ResetWorld();
    engine::Time::Reset();
  }

  void WriteAsset(const std::string& relative, const std::string& text) { WriteAssetFile("Resources/" + relative, text); }

  // A template "Prefabs/<path>" carrying one behaviour (none for an empty kind).
  void Template(const std::string& path, const std::string& kind) {
    // For "RoomBox" this gives [{"type": "RoomBox"}]. The kind must be a name registered in SetUp.
    std::string components = kind.empty() ? "[]" : R"([{"type": ")" + kind + R"("}])";
    WriteAsset("Prefabs/" + path + ".prefab", R"({"name": "T", "components": )" + components + "}");
  }

  // A full record as the authoring tool writes it.
  static JObject Record(const std::string& id, const std::string& abPath, int kind = 0, const std::string& parent = "") {
    Rindle::Model::BaseData d;
    d.instanceId = id;
    d.name = "obj";
    d.abPath = abPath;
    d.parentId = parent;
    // Both parents start out the same, as for an object that has not been moved from its first
    // place.
    d.firstParentId = parent;
    d.componetType = static_cast<Rindle::Model::ComponentType>(kind);
    d.spritesAbPath = std::vector<std::string>{};
    JObject j = JObject::object();
    d.WriteBaseKeys(j, {0, 0, 0}, false);
    return j;
  }
  static std::string Array(const std::vector<JObject>& records) {
    JObject a = JObject::array();
    for (auto& r : records) a.push_back(r);
    return a.dump(2);
  }

  // The room scene the units bind to.
  void BuildScene(bool withUICamera = false) {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    engine::GameObject::Create("light", cam->transform());
    auto* canvas = engine::GameObject::Create("Canvas");
    engine::GameObject::Create("CharacterRoot", canvas->transform());
    auto* bg = engine::GameObject::Create("BackGround");
    engine::GameObject::Create("MaxLeft", bg->transform())->transform()->SetPosition({-20, 0, 0});
    engine::GameObject::Create("MaxRight", bg->transform())->transform()->SetPosition({20, 0, 0});
    if (withUICamera) engine::GameObject::Create("UICamera")->AddComponent<engine::Camera>();
  }

  // The manager with its seven rooms, after the one-second read.
  void StartManager() {
    manager = std::make_unique<SceneModelManager>();
    manager->Init();
    // The frames carry the clock past the delayed read, so the rooms already hold their records
    // when this returns.
    engine::FrameLoop::RunFrames(70);
  }

  SceneModel* Room(const std::string& name) { return manager->GetSceneModel(name); }

  // Enters `room` from the map and runs frames until the queue is empty and objects started.
  void Enter(const std::string& room, int frames = 20) {
    manager->SceneActive("Map", room);
    engine::FrameLoop::RunFrames(frames);
  }
  void Leave(const std::string& room) {
    // Saving comes before destroying, because destroying empties the room's table of live objects
    // and would leave the save nothing to collect.
    manager->SaveScene(room, "Map");
    manager->DestoyScene(room, "Map");
    engine::FrameLoop::RunFrames(2);
  }

  JObject Stored(const std::string& key) {
    std::string text = engine::PlayerPrefs::GetString(key, "");
    // A missing key gives an empty value instead of a parse error, so a test can ask for a room
    // that was never saved.
    return text.empty() ? JObject() : JObject::parse(text);
  }
  bool LoggedPart(const std::string& part) const {
    for (auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::shared_ptr<RecordingServices> services;
  std::unique_ptr<SceneModelManager> manager;
  std::vector<std::string> logs;

 private:
  int m_sink = -1;
};

}  // namespace rooms_test
