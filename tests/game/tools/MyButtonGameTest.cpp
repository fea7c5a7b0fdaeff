/*
 * Drives a button object in the scene with injected mouse input and checks which notices it raises
 * and in what order. Each listener appends its name to one log, and Press and Release each inject
 * an event and then run one frame. A replaceable pointer query stands for the interface, and a
 * test has to install it before the button reports anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/Tools/UI/MyButton_Game.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/TimingModules.h"
#include "game/fixture/WorldFixture.h"

using ToolsByTovik::MyTools;
using ToolsByTovik::MyCustomUI::MyButton_Game;

namespace corefw_test {

class MyButtonGameTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::Graphics::SetDevice(engine::Graphics::CreateDevice("null", 1920, 1080));
    engine::InstallTimingModules();
    engine::InputSystem::Reset();
    engine::InputSystem::SetScreenSize(1920, 1080);
    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<engine::Camera>();
    button = engine::GameObject::Create("button")->AddComponent<MyButton_Game>();
    // The name is worked out from the event's address and captured by value, because the string
    // dies at the end of each pass.
    for (auto* e : {&button->onMouseDown, &button->onMouseDrag, &button->onMouseUp, &button->onClick}) {
      std::string name = e == &button->onMouseDown ? "down" : e == &button->onMouseDrag ? "drag" : e == &button->onMouseUp ? "up" : "click";
      e->AddListener([this, name] { log.push_back(name); });
    }
    Run(1);  // first frame: the collider is added
  }
  void TearDown() override {
    MyTools::SetPointerOverUIQuery(nullptr);
    engine::InputSystem::Reset();
    engine::Graphics::SetDevice(nullptr);
    WorldFixture::TearDown();
  }
  // The interface answers "over an element" while `overUI` is set.
  void InstallEventSystem() {
    // overUI is read when the query is called, so a test can change the answer between press and
    // release.
    MyTools::SetPointerOverUIQuery([this](engine::Vector2) { return std::optional<bool>(overUI); });
  }
  void Press(engine::Vector2 p) {
    engine::InputSystem::InjectMouseButton(0, true, p);
    Run(1);
  }
  void Release(engine::Vector2 p) {
    engine::InputSystem::InjectMouseButton(0, false, p);
    Run(1);
  }

  MyButton_Game* button = nullptr;
  std::vector<std::string> log;
  bool overUI = false;
  const engine::Vector2 centre{960, 540};
  const engine::Vector2 away{100, 100};
};

TEST_F(MyButtonGameTest, ClickOverTheObject) {
  InstallEventSystem();
  ASSERT_NE(button->box(), nullptr);
  Press(centre);
  // One more frame with the button held gives the single drag; the press frame itself gives only
  // down.
  Run(1);
  Release(centre);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "drag", "up", "click"}));
}

TEST_F(MyButtonGameTest, ReleaseElsewhereIsNoClick) {
  InstallEventSystem();
  Press(centre);
  engine::InputSystem::InjectMouseMove(away);
  Release(away);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "up");
  EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 0);
}

// With no query the pointer counts as over the interface, which holds back every notice.
TEST_F(MyButtonGameTest, WithoutEventSystemNothingIsRaised) {
  Press(centre);
  Release(centre);
  EXPECT_TRUE(log.empty());
}

TEST_F(MyButtonGameTest, EachNoticeTestsThePointerAtItsOwnMoment) {
  InstallEventSystem();
  overUI = true;
  // The press falls on the interface, so no down is logged; up and click still follow, as they
  // test the pointer at release and do not need an earlier down.
  Press(centre);
  overUI = false;
  Release(centre);
  EXPECT_EQ(log, (std::vector<std::string>{"up", "click"}));
}

}  // namespace corefw_test
