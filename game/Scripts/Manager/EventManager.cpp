#include "Scripts/Manager/EventManager.h"

#include <array>
#include <memory>
#include <utility>

#include "Scripts/Core/EventObjectHandler.h"
#include "Scripts/Manager/AdsManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Manager/UIContrl.h"
#include "Scripts/Model/SceneModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UI.h"

namespace Rindle::Manager {

namespace {

using RoomMethod = void (EventManager::*)(Core::BaseEvent&);

struct Binding {
  const char* room;
  RoomMethod method;
};

constexpr std::array<Binding, 7> kRooms{{
    {"PlayGround", &EventManager::PlayGround},
    {"Restaurant", &EventManager::Restaurant},
    {"ArtClassRoom", &EventManager::ArtClassRoom},
    {"MusicRoom", &EventManager::MusicRoom},
    {"ClassRoom", &EventManager::ClassRoom},
    {"Laboratory", &EventManager::Laboratory},
    {"OfficeRoom", &EventManager::OfficeRoom},
}};

// One listener serves every visit: each new Back button gets the same behaviour.
const std::function<void()>& BackListener() {
  static const std::function<void()> listener = [] {
    EventManager::ShowAd()([] {
      if (LoadingManager* loading = LoadingManager::Instance()) loading->LoadingScene("Map", false);
    });
  };
  return listener;
}

}  // namespace

std::function<void(std::function<void()>)>& EventManager::ShowAd() {
  static std::function<void(std::function<void()>)> show;
  if (!show) show = [](std::function<void()> then) { AdsManager::Instance()->Show(std::move(then)); };
  return show;
}

void EventManager::Init() {
  Singleton<EventManager>::Init();
  for (const Binding& b : kRooms) Bind(b.room, Core::EventObjectHandler(this, b.method));
}

void EventManager::BindUIEvent() {
  if (engine::GameObject* canvasObject = engine::GameObject::Find("Canvas")) {
    if (auto* canvas = canvasObject->GetComponent<engine::Canvas>()) {
      Model::SceneModel* room = SceneModelManager::Active() ? SceneModelManager::Active()->ActiveSceneModel() : nullptr;
      GameManager::Instance()->SetUIContrl(std::make_shared<UIContrl>(canvas, room ? room->name : std::string()));
    }
  }
  engine::GameObject* back = engine::GameObject::Find("Canvas/Back");
  auto* button = back ? back->GetComponent<engine::UI::Button>() : nullptr;
  if (button) button->onClick.AddListener(BackListener());
}

// ---- PlayGround

void EventManager::PlayGround(Core::BaseEvent&) {
  BindUIEvent();
}

// ---- end of PlayGround

// ---- Restaurant

void EventManager::Restaurant(Core::BaseEvent&) {
  BindUIEvent();
}

// ---- end of Restaurant

// ---- ArtClassRoom

void EventManager::ArtClassRoom(Core::BaseEvent&) {
  BindUIEvent();
}

// ---- end of ArtClassRoom

// ---- MusicRoom

void EventManager::MusicRoom(Core::BaseEvent&) {
  BindUIEvent();
}

// ---- end of MusicRoom

// ---- ClassRoom

void EventManager::ClassRoom(Core::BaseEvent&) {
  BindUIEvent();
}

// ---- end of ClassRoom

// ---- Laboratory

void EventManager::Laboratory(Core::BaseEvent&) {
  BindUIEvent();
}

// ---- end of Laboratory

// ---- OfficeRoom

void EventManager::OfficeRoom(Core::BaseEvent&) {
  BindUIEvent();
}

// ---- end of OfficeRoom


void EventManager::DeleteEvent(const std::string& eventName) {
  for (const Binding& b : kRooms)
    if (eventName == b.room) UnBind(b.room, Core::EventObjectHandler(this, b.method));
}

}  // namespace Rindle::Manager
