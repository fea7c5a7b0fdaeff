// The developer trial behaviours: mouse events per button, the stacks, the lowering of the
// background and the ground, the trial scene's buttons, and the light's colour cycle.
#include <string>
#include <vector>

#include "Scripts/Component/Container/GroundContainer.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/TestingScripts/Example.h"
#include "Scripts/TestingScripts/Test2.h"
#include "Scripts/TestingScripts/loadingtestani.h"
#include "Scripts/TestingScripts/test4.h"
#include "Scripts/TestingScripts/testSave.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "game/road/RoadFixture.h"

namespace {

using engine::GameObject;
using engine::InputSystem;

class TrialScriptsTest : public road_test::RoadFixture {
 protected:
  // The sink is added after the base set-up, so `logs` holds nothing from that phase.
  void SetUp() override {
    RoadFixture::SetUp();
    logSink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
      // Every level other than Info gets "W:", so that prefix alone does not tell a warning from
      // an error.
      logs.emplace_back(std::string(level == engine::LogLevel::Info ? "I:" : "W:") + std::string(message));
    });
  }
  // The sink captures `this`, so it must be gone before the fixture is destroyed. Removing it
  // first also keeps the base tear-down's messages out of `logs`.
  void TearDown() override {
    engine::Log::RemoveSink(logSink);
    RoadFixture::TearDown();
  }
  // Compares the whole line, level prefix included; a message that merely contains the text does
  // not count.
  bool LoggedExactly(const std::string& line) const {
    for (auto& l : logs)
      if (l == line) return true;
    return false;
  }
  std::vector<std::string> logs;
  int logSink = -1;
};

TEST_F(TrialScriptsTest, ExampleRaisesDownMoveAndUpPerButtonInButtonOrder) {
  Example* example = Example::Instance();
  ASSERT_NE(example, nullptr);
  EXPECT_EQ(example->gameObject()->name(), "Example");
  EXPECT_EQ(Example::Instance(), example);
  std::vector<std::string> seen;
  auto record = [&seen](const char* what) {
    // `what` is captured by value because record's parameter is gone once record returns, while
    // `seen` is shared by all three listeners.
    return [&seen, what](Example::MouseInfo info) {
      seen.push_back(std::string(what) + std::to_string(info.id) + "/" +
                     std::to_string(static_cast<int>(info.mouseState)) + "@" +
                     std::to_string(static_cast<int>(info.mousePos.x)));
    };
  };
  example->onMouseDown.AddListener(record("down"));
  example->onMouseMove.AddListener(record("move"));
  example->onMouseUp.AddListener(record("up"));

  // Entries read event, button id, state and x: "down1/1@100" is button 1 pressed at x 100, with
  // state 1 for down, 2 for up and 3 for move. Move is raised in each frame a button is held, even
  // with the pointer still, but not in the frame of its release. The third row injects 1, 2, 0 and
  // expects 0, 1, 2, so the order comes from the button number and not from the input.
  struct Case {
    std::vector<std::pair<int, bool>> buttons;  // (button, down) injected before the frame
    std::vector<std::string> expect;
  } cases[] = {
      {{{1, true}}, {"down1/1@100", "move1/3@100"}},  // a press is also a held frame
      {{}, {"move1/3@100"}},
      {{{1, false}, {2, true}, {0, true}}, {"down0/1@100", "move0/3@100", "up1/2@100", "down2/1@100", "move2/3@100"}},
      {{{0, false}, {2, false}}, {"up0/2@100", "up2/2@100"}},
      {{}, {}},
  };
  Step();
  for (size_t i = 0; i < std::size(cases); ++i) {
    for (auto [button, down] : cases[i].buttons) InputSystem::InjectMouseButton(button, down, {100, 50});
    // Emptied before each frame, so a row sees only the events of its own step.
    seen.clear();
    Step();
    EXPECT_EQ(seen, cases[i].expect) << "frame " << i;
  }

  // A destroyed instance is replaced by the next one found in the scene.
  GameObject* other = GameObject::Create("Other");
  auto* second = other->AddComponent<Example>();
  engine::Object::Destroy(example->gameObject());
  // The frame in between lets the destruction take effect before the instance is looked up again.
  Step();
  EXPECT_EQ(Example::Instance(), second);
}

TEST_F(TrialScriptsTest, Test4ListsTheStackTopDownAndRebuildsItUpsideDown) {
  auto* t = GameObject::Create("T")->AddComponent<test4>();
  Step();
  EXPECT_EQ(t->vs, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  ASSERT_EQ(t->stack.size(), 10u);
  EXPECT_EQ(t->stack.top(), 9);
  std::vector<int> popped;
  // Pops a copy, which leaves the component's own stack as it was. `vs` starts with 9, and pushing
  // its values in that order ends with 0 on top, hence 0 to 9 here.
  for (auto s = t->stack2; !s.empty(); s.pop()) popped.push_back(s.top());
  EXPECT_EQ(popped, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(TrialScriptsTest, Test2LowersTheBackgroundAndTheGroundsObjectsButNotTheGround) {
  GameObject* background = GameObject::Create("BackGround");
  background->transform()->SetPosition({0, 2, 0});
  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->SetPosition({5, 1, 0});
  ground->AddComponent<Rindle::Component::Container::GroundContainer>();
  GameObject* cup = GameObject::Create("cup", ground->transform());
  cup->transform()->SetPosition({6, 3, 0});
  GameObject* chair = GameObject::Create("chair", ground->transform());
  chair->transform()->SetPosition({7, -1, 0});
  GameObject* seat = GameObject::Create("seat", chair->transform());
  seat->transform()->SetPosition({7, 0, 0});
  auto* t = GameObject::Create("T")->AddComponent<Test2>();

  // Called directly, without running a frame first, so the lowering does not depend on the
  // component's own start-up.
  t->toScene();
  EXPECT_NEAR(background->transform()->position().y, 2 - 1.72f, 1e-5f);
  EXPECT_NEAR(ground->transform()->position().y, 1, 1e-5f);
  EXPECT_NEAR(cup->transform()->position().y, 3 - 1.72f, 1e-5f);
  EXPECT_NEAR(chair->transform()->position().y, -1 - 1.72f, 1e-5f);
  // Grandchildren ride along with their parent, once.
  EXPECT_NEAR(seat->transform()->position().y, -1.72f, 1e-5f);

  // Without a ground only the background moves; without either nothing happens.
  engine::Object::DestroyImmediate(ground);
  t->toScene();
  EXPECT_NEAR(background->transform()->position().y, 2 - 2 * 1.72f, 1e-5f);
  engine::Object::DestroyImmediate(background);
  t->toScene();
}

TEST_F(TrialScriptsTest, TestSaveWiresItsButtonsAndTheMissingOnesAreReported) {
  GameObject* canvas = GameObject::CreateUI("Canvas");
  std::vector<engine::UI::Button*> buttons;
  // The buttons must exist before testSave starts, since it wires them in the next step. "Button
  // (3)" is left out on purpose to bring up the warning checked below.
  for (const char* name : {"Button", "Button (1)", "Button (2)"}) {
    GameObject* b = GameObject::CreateUI(name, canvas->transform());
    b->AddComponent<engine::UI::Image>();
    buttons.push_back(b->AddComponent<engine::UI::Button>());
  }
  auto* loading = Rindle::Manager::LoadingManager::Instance();
  std::vector<std::string> requested;
  loading->onLoad += Rindle::NuboAction<std::string>(loading, "rec", [&requested](std::string s) { requested.push_back(s); });
  GameObject::Create("T")->AddComponent<testSave>();
  Step();
  EXPECT_TRUE(LoggedExactly("I:Rindle.Manager.SceneModelManager"));
  EXPECT_TRUE(LoggedExactly("W:Canvas/Button (3): no button"));
  // Exactly one listener each shows that no button was left unwired or wired twice.
  for (auto* b : buttons) EXPECT_EQ(b->onClick.listenerCount(), 1);

  logs.clear();
  buttons[1]->onClick.Invoke();
  EXPECT_TRUE(LoggedExactly("W:no room model test"));
  buttons[2]->onClick.Invoke();
  // Checked before buttons[0] is pressed, so the one load request recorded at the end can only
  // come from that button.
  EXPECT_TRUE(requested.empty());
  buttons[0]->onClick.Invoke();
  EXPECT_EQ(requested, (std::vector<std::string>{"test2"}));
}

TEST_F(TrialScriptsTest, LoadingtestaniCyclesTheLightThroughItsColoursForEver) {
  auto* light = GameObject::Create("Light")->AddComponent<engine::Light>();
  auto* ani = GameObject::Create("Ani")->AddComponent<loadingtestani>();
  ani->_light = light;
  ani->colors = {engine::Color(1, 0, 0, 1), engine::Color(0, 1, 0, 1)};
  Step();     // first frame: the cycle is made
  // With the step above this makes 90 frames, 1.5 s at 60 frames a second, and each colour takes
  // that long to reach: red at 1.5 s, green at 3 s, red again at 4.5 s. The 0.02 tolerance leaves
  // room for a frame of drift, as one frame of a linear fade is 1/90, about 0.011.
  Run(89);    // it plays from that frame on; 1.5 s in: red
  EXPECT_NEAR(light->color().r, 1, 0.02f);
  EXPECT_NEAR(light->color().g, 0, 0.02f);
  Run(90);    // 3 s: green
  EXPECT_NEAR(light->color().g, 1, 0.02f);
  Run(90);    // and round again
  EXPECT_NEAR(light->color().r, 1, 0.02f);

  // Nothing to cycle: no tween at all.
  auto* idle = GameObject::Create("Idle")->AddComponent<loadingtestani>();
  idle->_light = light;
  // The first light's cycle is still playing and is part of this count, so the check is for no
  // change rather than for zero.
  int before = engine::DOTween::TotalPlayingTweens();
  Step();
  EXPECT_EQ(engine::DOTween::TotalPlayingTweens(), before);
}

}  // namespace
