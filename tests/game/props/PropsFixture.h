#pragma once
// The rooms as the game shows them (every manager of the start-up hub, the room entered from the
// town map through the loading manager), with what their props do recorded: the global events
// raised, the sounds asked for (from the black-box trace) and the scenes asked for. Touches are
// given straight to an object's own events, as the touch routing does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/scenes/RoomSceneFixture.h"
#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/ButtonComponent.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Manager/EventManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Map/MapNav.h"
#include "Scripts/Model/SceneModel.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/TraceWriter.h"
#include "engine/prefs/PlayerPrefs.h"

namespace props_test {

using Rindle::Component::BaseComponent;
using Rindle::Manager::LoadingManager;
using Rindle::Manager::SceneModelManager;
using Rindle::Manager::VTouchInfo;
using Rindle::Model::JObject;

// One raise of a global event the props care about.
struct Raised {
  std::string name;
  std::optional<engine::Color> colour;  // sender of the colour choice
  std::optional<float> width;
  BaseComponent* object = nullptr;  // parameters, when an object
};

inline const std::vector<std::string>& WatchedEvents() {
  static const std::vector<std::string> names = {"美术室黑板选择颜色", "黑板涂色设置笔触宽度", "刷子赋值到画板涂色类",
                                                 "美术室蜥蜴食物就绪", "Antigravity"};
  return names;
}

class PropsFixture : public scenes_test::RoomSceneFixture {
 protected:
  void SetUp() override {
    RoomSceneFixture::SetUp();
    engine::PlayerPrefs::OpenInMemory();
    engine::PlayerPrefs::DeleteAll();
    engine::Application::SetPlaying(true);
    Rindle::Map::MapNav::Reset();
    m_trace = std::filesystem::temp_directory_path() /
              ("schooltown_props_" + std::to_string(::getpid()) + "_" + std::to_string(m_counter++) + ".jsonl");
    engine::TraceWriter::Open(m_trace.string());
    for (const std::string& name : WatchedEvents())
      Rindle::Core::GlobalEventSystem::Bind(name, Rindle::Core::EventObjectHandler(this, "PropsFixture.Watch", [this](Rindle::Core::BaseEvent& e) {
        Raised r{e.eventName};
        if (auto* c = std::any_cast<engine::Color>(&e.sender)) r.colour = *c;
        if (auto* w = e.ParameterAs<float>()) r.width = *w;
        if (auto* o = e.ParameterAs<BaseComponent*>()) r.object = *o;
        raised.push_back(r);
      }));
  }
  void TearDown() override {
    for (const std::string& name : WatchedEvents())
      Rindle::Core::GlobalEventSystem::UnBind(name, Rindle::Core::EventObjectHandler(this, "PropsFixture.Watch", [](Rindle::Core::BaseEvent&) {}));
    engine::TraceWriter::Close();
    std::error_code ec;
    std::filesystem::remove(m_trace, ec);
    Rindle::Manager::EventManager::ShowAd() = nullptr;
    Rindle::Manager::DownLoadManager::Instance()->map.reset();
    Rindle::Map::MapNav::Reset();
    engine::Application::SetPlaying(false);
    RoomSceneFixture::TearDown();
  }

  static void RunUntil(const std::function<bool()>& done, int limit = 900) {
    for (int i = 0; i < limit && !done(); ++i) Run(1);
  }

  // A room's stored records, as if the room had been left with them (before the game starts).
  static void StoreRoom(const std::string& room, const JObject& records) {
    engine::PlayerPrefs::SetString("DefaultInfo/" + room + "Scene", R"({"isInit": true, "camLX": 0, "camLY": 0, "camLZ": -10})");
    engine::PlayerPrefs::SetString(room + "info", records.dump());
  }
  // The room's shipped records, by data name (the first of each name).
  static JObject ShippedRecords(const std::string& room) {
    auto text = engine::Resources::Load<engine::TextAsset>("TextAsset/DefaultInfo/" + room);
    return text ? JObject::parse(text->text()) : JObject::array();
  }
  static JObject ShippedRecord(const std::string& room, const std::string& name) {
    for (const JObject& r : ShippedRecords(room))
      if (r.value("name", JObject()).is_string() && r["name"] == name) return r;
    ADD_FAILURE() << "no record " << name << " in " << room;
    return JObject::object();
  }

  // Starts the game on the town map.
  void StartOnMap() {
    Rindle::InstallGame();
    Rindle::Manager::EventManager::ShowAd() = [this](std::function<void()> then) {
      ++adsAsked;
      then();
    };
    Rindle::Manager::GameManager::Instance();
    auto* lm = LoadingManager::Instance();
    Run(1);
    lm->SetTargetScene("Map");
    engine::SceneManager::LoadScene("Map");
    RunUntil([] { return Active() == "Map"; });
    Seconds(1.5f);  // the rooms read their records one second after start-up
  }
  // From the map (or a room) into `room`, until its loading panel has gone.
  void Enter(const std::string& room) {
    if (Active() != "Map" && Active() != room) Leave();
    auto* lm = LoadingManager::Instance();
    Rindle::LoadSceneTools::ToScene(room);
    RunUntil([&] { return Active() == room && lm->CurLoadState() == LoadingManager::LoadState::None; });
    ASSERT_EQ(Active(), room);
    Run(3);
  }
  void Leave() {
    auto* lm = LoadingManager::Instance();
    RunUntil([lm] { return lm->CurLoadState() == LoadingManager::LoadState::None; }, 300);
    Rindle::LoadSceneTools::ToScene("Map");
    RunUntil([] { return Active() == "Map"; });
    RunUntil([lm] { return lm->CurLoadState() == LoadingManager::LoadState::None; }, 300);
    Run(2);
  }

  static Rindle::Model::SceneModel* Model() { return SceneModelManager::Instance()->ActiveSceneModel(); }
  // The `nth` live object of the shown room with that data name.
  static BaseComponent* Obj(const std::string& name, int nth = 0) {
    Rindle::Model::SceneModel* m = Model();
    if (!m) return nullptr;
    for (auto& [id, ref] : m->allComponets)
      if (BaseComponent* c = ref.get(); c && c->data && c->data->name == name && nth-- == 0) return c;
    return nullptr;
  }
  // The record of a room as it was stored when the room was last left.
  static JObject Stored(const std::string& room, const std::string& name) {
    JObject all = JObject::parse(engine::PlayerPrefs::GetString(room + "info", "[]"));
    for (const JObject& r : all)
      if (r.value("name", JObject()).is_string() && r["name"] == name) return r;
    return JObject::object();
  }

  // A tap as the touch routing gives it to the object: down, up, and the button's click.
  void Down(BaseComponent* c) {
    ASSERT_NE(c, nullptr);
    c->onTouchDown.Invoke(&m_finger);
  }
  void Up(BaseComponent* c) {
    ASSERT_NE(c, nullptr);
    c->onTouchUp.Invoke(&m_finger);
    if (auto* b = dynamic_cast<Rindle::Component::ButtonComponent*>(c)) b->onClick.Invoke();
  }
  void Tap(BaseComponent* c) {
    Down(c);
    Up(c);
  }
  void Tap(const std::string& name, int nth = 0) {
    BaseComponent* c = Obj(name, nth);
    ASSERT_NE(c, nullptr) << name;
    Tap(c);
  }

  // The sounds asked for since the trace began (or since `from`), in order.
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    std::ifstream in(m_trace);
    for (std::string line; std::getline(in, line);) {
      JObject j = JObject::parse(line, nullptr, false);
      if (j.is_object() && j.value("kind", "") == "sound") out.push_back(j.value("name", ""));
    }
    return out;
  }
  bool Heard(const std::string& sound) const {
    auto s = Sounds();
    return std::find(s.begin(), s.end(), sound) != s.end();
  }
  int CountHeard(const std::string& sound) const {
    auto s = Sounds();
    return static_cast<int>(std::count(s.begin(), s.end(), sound));
  }
  // How often a scene was asked of the loading manager.
  int Asked(const std::string& scene) const {
    return static_cast<int>(std::count(problems.begin(), problems.end(), "sceneName--->" + scene));
  }
  int CountRaised(const std::string& name) const {
    int n = 0;
    for (const auto& r : raised) n += r.name == name ? 1 : 0;
    return n;
  }

  std::vector<Raised> raised;
  int adsAsked = 0;
  VTouchInfo m_finger{0};

 private:
  std::filesystem::path m_trace;
  static inline int m_counter = 0;
};

}  // namespace props_test
