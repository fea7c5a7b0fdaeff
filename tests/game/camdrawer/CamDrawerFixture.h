#pragma once
// A room scene built in code: a static interface camera "UICamera" (the room model converts
// screen points through it), the main camera with the room camera behaviour, the room limits
// "BackGround/MaxLeft" and "BackGround/MaxRight" at x -20 and 20, and a room model whose unit is
// a plain NuboUnit. Both cameras show 10 x 17.78 world units on a 1920 x 1080 screen, so a
// world unit is 108 pixels and the screen centre is world (0, 0) for the interface camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Model/Unit/NuboUnit.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "Scripts/View/MovingCam.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/Time.h"
#include "engine/time/TimingModules.h"
#include "engine/tween/DOTween.h"
#include "game/fixture/GameWorld.h"

namespace camdrawer_test {

using Rindle::Manager::VTouch;
using Rindle::Manager::VTouchInfo;
using Rindle::View::MovingCam;

constexpr float kPixelsPerUnit = 108.0f;
constexpr float kHalfWidth = 5.0f * 16.0f / 9.0f;
constexpr float kMax = 20.0f - kHalfWidth;  // camera x where the view's right edge meets the limit
constexpr float kMin = -kMax;

class CamDrawerFixture : public game_test::GameWorld {
 protected:
  CamDrawerFixture() : GameWorld({.timing = true}) {}
  void SetUp() override {
    GameWorld::SetUp();
    Rindle::Unit::NuboUnit::RegisterClass("Rindle.Unit.CamRoom", [](Rindle::Model::SceneModel* m) {
      return std::make_shared<Rindle::Unit::NuboUnit>(m);
    });
    Rindle::Manager::TouchManager::SetTouchSource([] { return std::vector<engine::Touch>{}; });
    MakeCamera("UICamera", false);
    engine::GameObject* mainGo = MakeCamera("Main Camera", true);
    cam = mainGo->AddComponent<MovingCam>();
    engine::GameObject* background = engine::GameObject::Create("BackGround");
    for (auto [name, x] : {std::pair{"MaxLeft", -20.0f}, std::pair{"MaxRight", 20.0f}}) {
      engine::GameObject* limit = engine::GameObject::Create(name);
      limit->transform()->SetParent(background->transform(), false);
      limit->transform()->SetPosition({x, 0, 0});
    }
    room = std::make_unique<Rindle::Model::SceneModel>("CamRoom");
    s_room = room.get();
    Rindle::Component::BaseComponent::CurrentSceneModel = [] { return s_room; };
    unit()->camMoveCallBack.AddListener([this](float x) { moved.push_back(x); });
  }
  // The room's objects go before the room model that their listeners name.
  void TearDown() override { engine::Application::ResetWorld(); }

  static engine::GameObject* MakeCamera(const char* name, bool main) {
    engine::GameObject* go = engine::GameObject::Create(name);
    if (main) go->SetTag("MainCamera");
    auto* c = go->AddComponent<engine::Camera>();
    c->SetOrthographicSize(5);
    c->SetAspect(16.0f / 9.0f);
    go->transform()->SetPosition({0, 0, -10});
    return go;
  }

  Rindle::Unit::NuboUnit* unit() const { return room->Unit(); }
  // The room is activated: the unit binds the scene and initialises the camera.
  void Enter() { unit()->Init(); }

  void SetCamX(float x) {
    engine::Vector3 p = cam->transform()->position();
    cam->transform()->SetPosition({x, p.y, p.z});
  }
  float CamX() const { return cam->transform()->position().x; }

  // Screen point of a world x on the interface camera's centre line.
  static engine::Vector3 Screen(float worldX, float worldY = 0) {
    return {960 + worldX * kPixelsPerUnit, 540 + worldY * kPixelsPerUnit, 0};
  }
  // A finger record with a sample at `screen`.
  static std::unique_ptr<VTouchInfo> Finger(int id, engine::Vector3 screen, bool overUI = false) {
    auto info = std::make_unique<VTouchInfo>(id);
    info->isClickUI = overUI;
    Place(*info, screen);
    return info;
  }
  static void Place(VTouchInfo& info, engine::Vector3 screen) {
    auto sample = std::make_shared<VTouch>();
    sample->position = screen;
    sample->fingerID = info.fingerId;
    info.touch = sample;
  }
  // The touch manager's own events, as the sampler raises them.
  static void Down(VTouchInfo& i) { Rindle::Manager::TouchManager::Instance()->onTouchDown->Invoke(&i); }
  static void Move(VTouchInfo& i) { Rindle::Manager::TouchManager::Instance()->onTouchMoveCheck->Invoke(&i); }
  static void Up(VTouchInfo& i) { Rindle::Manager::TouchManager::Instance()->onTouchUpCheck->Invoke(&i); }

  MovingCam* cam = nullptr;
  std::unique_ptr<Rindle::Model::SceneModel> room;
  static inline Rindle::Model::SceneModel* s_room = nullptr;
  std::vector<float> moved;
};

}  // namespace camdrawer_test
