/*
 * Checks a tap button, a progress bar, a view with a closing animation and the drawer's scroll
 * area. The button tests feed touch samples frame by frame and count what arrives at onClick, so
 * they cover the way through the touch manager too. The other tests build an interface object,
 * call its component directly and read the result from the transform or the image.
 */
#include "Scripts/View/AnimationView.h"
#include "Scripts/View/NuboScrollRect.h"
#include "Scripts/View/UIButton.h"
#include "Scripts/View/UIProgressBar.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "game/road/RoadFixture.h"

using engine::TouchPhase;
using Rindle::View::UIButton;
using Rindle::View::UIProgressBar;
using Rindle::Manager::SceneServices;

namespace {

class UIButtonTest : public road_test::RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    ToolsByTovik::MyTools::SetPointerOverUIQuery([this](engine::Vector2) { return std::optional<bool>(overUI); });
    MakeMainCamera();
    target = engine::GameObject::Create("button");
    // Large enough that a release one pixel away still hits the button, so the missing click in
    // that row comes from the movement and not from a missed target.
    target->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(200, 200, 1));
    button = UIButton::Creator(target->transform());
    button->onClick->AddListener(Rindle::NuboAction<>(button.get(), "count", [this] { ++clicks; }));
  }
  void TearDown() override {
    // The button is released while the base fixture is still set up; the query is cleared because
    // it points into this object.
    button.reset();
    ToolsByTovik::MyTools::SetPointerOverUIQuery(nullptr);
    RoadFixture::TearDown();
  }
  void Feed(std::vector<engine::Touch> t) {
    touches = std::move(t);
    Step();
  }
  bool overUI = false;
  engine::GameObject* target = nullptr;
  std::shared_ptr<UIButton> button;
  int clicks = 0;
};

TEST_F(UIButtonTest, TapTable) {
  const engine::Vector2 c{960, 540};
  struct Case { const char* what; bool overUI; bool maskByUI; engine::Vector2 release; bool otherFinger; int clicks; };
  const Case cases[] = {
      {"same point", false, true, c, false, 1},
      {"one pixel away", false, true, {961, 540}, false, 0},
      {"began over the interface", true, true, c, false, 0},
      {"over the interface, not masked", true, false, c, false, 1},
      {"second finger pressed elsewhere first", false, true, c, true, 0},
  };
  for (const auto& k : cases) {
    clicks = 0;
    overUI = k.overUI;
    button->maskByUI = k.maskByUI;
    Feed({T(0, TouchPhase::Began, c)});
    // The flag is switched off after the first frame, so a row with overUI has the interface over
    // the point at touch-down only. That alone must stop the click when maskByUI is set.
    overUI = false;
    // Finger 0 rests on the button while finger 1 goes down. The release at the same point must
    // then give no click.
    if (k.otherFinger) Feed({T(0, TouchPhase::Stationary, c), T(1, TouchPhase::Began, {100, 100})});
    Feed({T(0, TouchPhase::Ended, k.release)});
    Feed({});
    EXPECT_EQ(clicks, k.clicks) << k.what;
    // Lifts the second finger too, so that a row leaves no finger down for one that follows.
    if (k.otherFinger) Feed({T(1, TouchPhase::Ended, {100, 100})});
  }
}

TEST_F(UIButtonTest, DisposedButtonStopsListening) {
  // Dispose also drops onClick itself, so no listener can be added afterwards. The tap that
  // follows reaches the manager but not this button.
  button->Dispose();
  EXPECT_TRUE(button->disposing);
  EXPECT_EQ(button->onClick, nullptr);
  Feed({T(0, TouchPhase::Began)});
  Feed({T(0, TouchPhase::Ended)});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UIButtonTest, ButtonOfAGoneObjectNeverClicks) {
  // Both the picked transform and the button's target are now empty. Comparing the two would call
  // them equal, so the button has to rule out a missing target before it counts a tap.
  engine::Object::DestroyImmediate(target);
  // A tap on nothing: the pick is empty, as is the button's object.
  Feed({T(0, TouchPhase::Began, {10, 10})});
  Feed({T(0, TouchPhase::Ended, {10, 10})});
  EXPECT_EQ(clicks, 0);
}

class ViewBaseTest : public road_test::RoadFixture {};

TEST_F(ViewBaseTest, ValueClampsAndHeadRidesTheTopEdge) {
  engine::GameObject* go = engine::GameObject::CreateUI("pb");
  auto* pb = go->AddComponent<UIProgressBar>();
  pb->Reset();
  EXPECT_EQ(go->name(), "UIProgressBar");
  ASSERT_TRUE(pb->bar);
  ASSERT_TRUE(pb->head);
  auto* barRt = pb->bar->gameObject()->GetComponent<engine::RectTransform>();
  barRt->SetSizeDelta({200, 20});
  pb->Init();
  EXPECT_EQ(pb->bar->type(), engine::UI::Image::Type::Filled);
  EXPECT_EQ(pb->bar->fillMethod(), engine::UI::Image::FillMethod::Horizontal);
  struct Case { float set, read; };
  for (const Case& c : {Case{1.5f, 1}, Case{-1, 0}, Case{0.25f, 0.25f}}) {
    pb->SetValue(c.set);
    EXPECT_FLOAT_EQ(pb->Value(), c.read);
    EXPECT_FLOAT_EQ(pb->bar->fillAmount(), c.read);
    auto* headRt = pb->head->gameObject()->GetComponent<engine::RectTransform>();
    // The bar is 200 wide around its centre, so its left end is at -100. A value of 0.25 puts the
    // head at -100 + 50 = -50, and 1.5 is clamped to 1 and gives 100. The height of 20 puts the
    // top edge at 10.
    EXPECT_FLOAT_EQ(headRt->anchoredPosition().x, -100 + 200 * c.read);
    EXPECT_FLOAT_EQ(headRt->anchoredPosition().y, 10);
  }
}

class ShrinkingView : public Rindle::View::AnimationView {
 public:
  std::string UIViewID() const override { return "ShrinkingView"; }
};

TEST_F(ViewBaseTest, AnimationViewHidesWhenItsCloseTweenEnds) {
  engine::GameObject* go = engine::GameObject::CreateUI("v");
  auto* view = go->AddComponent<ShrinkingView>();
  // Starts the tween and returns with the object still active: it is active after 20 frames and
  // hidden by frame 40, with the scale at 0.
  view->OnClosed();
  EXPECT_TRUE(go->activeSelf());
  Run(20);
  EXPECT_TRUE(go->activeSelf());
  Run(20);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0);
}

TEST_F(ViewBaseTest, DrawerScrollRectIgnoresDragsOutsideUnlessHolding) {
  // Screen points are taken as the rectangle's own coordinates here.
  SceneServices::ScreenToInterface() = [](engine::Vector2 p, engine::RectTransform*) { return p; };
  engine::GameObject* go = engine::GameObject::CreateUI("drawer");
  go->GetComponent<engine::RectTransform>()->SetSizeDelta({100, 100});
  auto* scroll = go->AddComponent<Rindle::View::NuboScrollRect>();
  engine::GameObject* content = engine::GameObject::CreateUI("content", go->transform());
  auto* contentRt = content->GetComponent<engine::RectTransform>();
  contentRt->SetSizeDelta({400, 100});
  scroll->SetContent(contentRt);
  struct Case { const char* what; engine::Vector2 at; bool onScroll, draging; bool moves; };
  // The rectangle is 100 wide around 0 and its range is half open: -50 counts as inside, 50 as
  // outside. onScroll lifts this limit, as at x = 80, while draging set to false stops even a drag
  // at the centre.
  const Case cases[] = {
      {"inside", {0, 0}, false, true, true},
      {"left edge is inside", {-50, 0}, false, true, true},
      {"right edge is outside", {50, 0}, false, true, false},
      {"outside while holding a character", {80, 0}, true, true, true},
      {"inside but dragging not allowed", {0, 0}, false, false, false},
  };
  for (const auto& c : cases) {
    scroll->onScroll = c.onScroll;
    scroll->draging = c.draging;
    engine::PointerEventData e;
    e.position = c.at;
    e.delta = {-10, 0};
    // The content moves on from row to row, so each row compares with its own start.
    float before = contentRt->anchoredPosition().x;
    scroll->OnDrag(e);
    EXPECT_EQ(contentRt->anchoredPosition().x != before, c.moves) << c.what;
  }
  engine::PointerEventData e;
  // The last row left draging false, so the true below comes from this call.
  scroll->OnBeginDrag(e);
  EXPECT_TRUE(scroll->draging);
}

}  // namespace
