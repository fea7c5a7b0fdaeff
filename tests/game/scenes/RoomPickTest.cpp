// Touches in a shipped room, entered from the map as a child enters it: the pick follows the
// objects' click weights, the picked object's own touch events are raised once per touch, and
// every object raises its destroy event once when the room is left.
#include <algorithm>
#include <map>
#include <optional>

#include "RoomSceneFixture.h"
#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Manager/EventManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Map/MapNav.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace scenes_test {
namespace {

using Rindle::Component::BaseComponent;
using Rindle::Manager::LoadingManager;
using Rindle::Manager::TouchManager;

class RoomPickTest : public RoomSceneFixture {
 protected:
  RoomPickTest() : RoomSceneFixture({.playing = true}) {}
  void SetUp() override {
    RoomSceneFixture::SetUp();
    Rindle::InstallGame();
    Rindle::Manager::EventManager::ShowAd() = [](std::function<void()> then) { then(); };
  }

  // Start-up, the map, then `room` through the loading manager; the panel gone.
  Rindle::Model::SceneModel* EnterFromTheMap(const std::string& room) {
    StartOnMap();
    EnterRoom(room);
    Run(3);
    return Rindle::Manager::SceneModelManager::Instance()->GetSceneModel(room);
  }

  // The room objects the main camera's ray meets at a screen point, nearest first.
  static std::vector<BaseComponent*> ObjectsAt(engine::Vector2 screen) {
    std::vector<BaseComponent*> out;
    engine::Camera* cam = engine::Camera::main();
    for (auto& hit : engine::Physics::RaycastAll(cam->ScreenPointToRay({screen.x, screen.y, 0})))
      if (auto* c = hit.gameObject()->GetComponent<BaseComponent>()) out.push_back(c);
    return out;
  }

  // The object a finger pressed at `screen` picks (the touch manager's own record).
  static engine::Transform* Tap(engine::Vector2 screen) {
    engine::InputSystem::InjectTouchDown(0, screen);
    Run(1);
    engine::Transform* picked = TouchManager::Instance()->touchInfos[0]->checkTf.get();
    engine::InputSystem::InjectTouchUp(0, screen);
    Run(1);
    return picked;
  }
};

TEST_F(RoomPickTest, AHeavierObjectBehindANearerOneTakesTheTouch) {
  Rindle::Model::SceneModel* room = EnterFromTheMap("PlayGround");
  ASSERT_NE(room, nullptr);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);

  // A spot on screen where two room objects without grouped parents or weights overlap, and
  // where one of them is what a touch picks.
  std::optional<engine::Vector2> spot;
  BaseComponent *winner = nullptr, *loser = nullptr;
  for (auto& [id, ref] : room->allComponets) {
    BaseComponent* c = ref.get();
    if (!c || !c->boxCollider || !c->gameObject()->activeInHierarchy()) continue;
    engine::Vector3 s = cam->WorldToScreenPoint(c->boxCollider->bounds().center);
    if (s.x < 100 || s.y < 100 || s.x > 1820 || s.y > 980) continue;
    if (ToolsByTovik::MyTools::IsPointerOverGameObject({s.x, s.y})) continue;  // not on the interface
    std::vector<BaseComponent*> plain;
    for (BaseComponent* h : ObjectsAt({s.x, s.y}))
      if (h->QueryOrder().size() == 1 && h->data->clickWeight == 0) plain.push_back(h);
    if (plain.size() < 2) continue;
    Rindle::Manager::VTouch probe;
    probe.position = s;
    engine::Transform* picked = TouchManager::Instance()->ClickObjCheck(probe);
    auto it = std::find_if(plain.begin(), plain.end(), [&](BaseComponent* p) { return p->transform() == picked; });
    if (it == plain.end()) continue;
    spot = engine::Vector2{s.x, s.y};
    winner = *it;
    loser = *it == plain[0] ? plain[1] : plain[0];
    break;
  }
  ASSERT_TRUE(spot) << "the playground has overlapping objects";

  // The other one, given a higher weight ("dw" of its record), takes a real touch, whatever
  // its order and depth; its own touch-down event is raised once, the other's not at all.
  int loserDowns = 0, winnerDowns = 0;
  loser->onTouchDown.AddListener([&](Rindle::Manager::VTouchInfo*) { ++loserDowns; });
  winner->onTouchDown.AddListener([&](Rindle::Manager::VTouchInfo*) { ++winnerDowns; });
  loser->data->clickWeight = 3;
  EXPECT_EQ(Tap(*spot), loser->transform()) << loser->data->name << " over " << winner->data->name;
  EXPECT_EQ(loserDowns, 1);
  EXPECT_EQ(winnerDowns, 0);
}

TEST_F(RoomPickTest, LeavingTheRoomRaisesEachObjectsDestroyEventOnce) {
  Rindle::Model::SceneModel* room = EnterFromTheMap("Restaurant");
  ASSERT_NE(room, nullptr);
  std::map<std::string, int> destroyed;
  int objects = 0;
  for (auto& [id, ref] : room->allComponets) {
    BaseComponent* c = ref.get();
    if (!c) continue;
    ++objects;
    std::string key = id;
    c->onDestory.AddListener([&destroyed, key] { ++destroyed[key]; });
  }
  ASSERT_GT(objects, 5);
  engine::GameObject::Find("Canvas/Back")->GetComponent<engine::UI::Button>()->onClick.Invoke();
  RunUntil([] { return Active() == "Map"; });
  Run(2);
  EXPECT_EQ(static_cast<int>(destroyed.size()), objects) << "every kind raises it";
  for (auto& [id, n] : destroyed) EXPECT_EQ(n, 1) << id;
}

}  // namespace
}  // namespace scenes_test
