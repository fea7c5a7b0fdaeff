/*
 * Tests the UI module on a small software-rendered screen, by reading back pixels and by feeding
 * pointer events in screen coordinates. The fixture builds a camera with a black background and a
 * canvas; tests add elements placed from the canvas centre, which is screen point (160, 90).
 * Layout must be updated after elements are added or moved and before pixels are read or pointers
 * are sent, through Frame or UpdateLayout. Event tests add an EventSystem on top and drive it
 * directly with down, move and up calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareDevice.h"
#include "engine/ui/UI.h"

using namespace engine;
using namespace engine::UI;

namespace {

constexpr int kW = 320, kH = 180;
// Exact 8-bit values, so pixels compared with them must lie well inside a shape, away from blended
// edges.
constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::ResetWorld();
    Graphics::SetDevice(std::make_unique<SoftwareDevice>(kW, kH));
    InstallUIModule();
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    cam = camGo->AddComponent<Camera>();
    cam->SetBackgroundColor(Color::black());
    canvasGo = GameObject::CreateUI("Canvas");
    canvas = canvasGo->AddComponent<Canvas>();
  }
  void TearDown() override {
    // The world is emptied while the device still exists, the reverse of the order in which SetUp
    // made them.
    Application::ResetWorld();
    Graphics::SetDevice(nullptr);
  }
  // An element of the canvas, centred at (x, y) screen pixels from the canvas centre.
  template <class T>
  T* Element(const char* name, Vector2 centre, Vector2 size, Transform* parent = nullptr) {
    // Without a parent the element goes directly under the canvas. Siblings draw in creation
    // order, so a later call lands on top of an earlier one.
    GameObject* go = GameObject::CreateUI(name, parent ? parent : canvasGo->transform());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    return go->AddComponent<T>();
  }
  // Pixels are stored row by row, kW to a row. There is no bounds check, so x and y must be on the
  // screen.
  Color32 At(int x, int y) const { return Graphics::device().screenPixels()[static_cast<size_t>(y) * kW + x]; }
  void Frame() {
    // Layout runs first so that the frame is drawn with sizes and positions changed since the last
    // one.
    canvas->UpdateLayout();
    RenderSystem::RenderFrame();
  }

  Camera* cam = nullptr;
  GameObject* canvasGo = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(UITest, PointerIsOverUIWhenThereIsNoEventSystem) {
  EXPECT_EQ(EventSystem::current(), nullptr);
  // With no event system the answer is true for any pointer, so code that ignores input over the
  // UI ignores it altogether. Adding one turns the answer to false until a pointer really is over
  // something.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObjectStatic());
  EXPECT_TRUE(EventSystem::IsPointerOverGameObjectStatic(3));
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObjectStatic());
}

TEST_F(UITest, OverlayImagesDrawAboveTheSceneInHierarchyOrder) {
  GameObject* spriteGo = GameObject::Create("scene sprite");
  spriteGo->transform()->SetLocalScale({30, 30, 1});
  auto* sr = spriteGo->AddComponent<SpriteRenderer>();
  sr->SetSprite(Sprite::Create(Texture2D::Solid(4, 4, {0, 0, 255, 255}), Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4));
  // A high sorting order ranks the sprite within the scene only and does not lift it above an
  // overlay canvas.
  sr->SetSortingOrder(1000);
  auto* back = Element<Image>("back", {0, 0}, {100, 100});
  back->SetColor(Color::red());
  // Covers x 160 to 210, the right half of the back image's 110 to 210. So x = 130 shows the back
  // image alone and x = 185 shows where both overlap.
  auto* front = Element<Image>("front", {25, 0}, {50, 50});
  front->SetColor(Color::green());
  Frame();
  EXPECT_EQ(At(130, 90), kRed);    // back image over the scene sprite
  EXPECT_EQ(At(185, 90), kGreen);  // later sibling on top
  EXPECT_EQ(At(20, 20).b, 255);    // the scene shows around them
}

TEST_F(UITest, FilledImagesShowTheirFillAmount) {
  auto* bar = Element<Image>("bar", {0, 0}, {200, 40});
  bar->SetColor(Color::red());
  bar->SetType(Image::Type::Filled);
  bar->SetFillMethod(Image::FillMethod::Horizontal);
  bar->SetFillAmount(0.25f);
  Frame();
  EXPECT_EQ(At(62, 90), kRed);  // left quarter: x 60..110
  EXPECT_EQ(At(108, 90), kRed);
  EXPECT_EQ(At(112, 90), kBlack);
  // The bar spans x 60 to 260, so a quarter from the right fills 210 to 260.
  bar->SetFillOrigin(1);  // from the right
  Frame();
  EXPECT_EQ(At(62, 90), kBlack);
  EXPECT_EQ(At(255, 90), kRed);
  bar->SetFillMethod(Image::FillMethod::Radial360);
  bar->SetFillOrigin(0);
  bar->SetFillAmount(0.5f);  // clockwise from the bottom: the left half
  Frame();
  EXPECT_EQ(At(100, 90), kRed);
  EXPECT_EQ(At(220, 90), kBlack);
  bar->SetFillAmount(2.0f);
  // Amounts outside the range are clamped when set, so the getter returns 1 and not 2.
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
}

TEST_F(UITest, CanvasScalerScalesTheLayout) {
  auto* scaler = canvasGo->AddComponent<CanvasScaler>();
  // Width and height both give 0.5 (320/640 and 180/360), so the result does not depend on which
  // of them the scaler follows.
  scaler->SetReferenceResolution({640, 360});  // screen is half the reference: factor 0.5
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  auto* img = Element<Image>("img", {0, 0}, {200, 100});
  img->SetColor(Color::red());
  Frame();
  EXPECT_EQ(At(112, 90), kRed);    // 100 px wide on screen: 110..210
  EXPECT_EQ(At(105, 90), kBlack);
  EXPECT_EQ(At(160, 112), kRed);   // 50 px high: 65..115
  EXPECT_EQ(At(160, 118), kBlack);
}

TEST_F(UITest, TextIsDrawnInItsRectangle) {
  auto* text = Element<Text>("label", {0, 0}, {300, 60});
  text->SetText("美术室 Art");
  text->SetFontSize(30);
  text->SetColor(Color::green());
  text->SetAlignment(TextAnchor::MiddleCenter);
  Frame();
  int green = 0;
  for (int y = 60; y < 120; ++y)
    for (int x = 10; x < 310; ++x) green += At(x, y).g > 200;
  EXPECT_GT(green, 50);
  EXPECT_GT(text->preferredWidth(), 60);
  EXPECT_LT(text->preferredWidth(), 300);
}

class UIEventsTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // Created after the base set-up, because that resets the world and would remove it.
    es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  EventSystem* es = nullptr;
};

TEST_F(UIEventsTest, ButtonClicksOnlyWhenReleasedOverItWithoutADrag) {
  auto* button = Element<Button>("button", {0, 0}, {100, 50});
  // The button draws nothing itself; the image gives it an area that the pointer can hit, here x
  // 110 to 210 and y 65 to 115.
  button->gameObject()->AddComponent<Image>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  canvas->UpdateLayout();
  struct Case {
    Vector2 down, move, up;
    int clicks;
  } cases[] = {
      {{160, 90}, {162, 91}, {162, 91}, 1},   // a tap
      {{160, 90}, {300, 90}, {300, 90}, 0},   // released elsewhere
      {{150, 90}, {185, 90}, {185, 90}, 1},   // moved, but nothing takes a drag here: still a click
      {{20, 20}, {160, 90}, {160, 90}, 0},    // pressed elsewhere
  };
  for (const Case& c : cases) {
    clicks = 0;
    // The same pointer id is used for each case, so its up call must come before the next down.
    es->PointerDown(0, c.down);
    es->PointerMove(0, c.move);
    es->PointerUp(0, c.up);
    EXPECT_EQ(clicks, c.clicks) << c.down << " -> " << c.up;
  }
  button->SetInteractable(false);
  clicks = 0;
  es->PointerDown(0, {160, 90});
  es->PointerUp(0, {160, 90});
  EXPECT_EQ(clicks, 0);
}

// A cancelled touch still reaches the pressed object's pointer-up, marked, and clicks nothing.
TEST_F(UIEventsTest, ACancelledTouchIsMarkedOnItsPointerUpAndDoesNotClick) {
  struct UpRecorder : Behaviour, IPointerUpHandler {
    std::vector<bool> ups;
    void OnPointerUp(PointerEventData& e) override { ups.push_back(e.canceled); }
  };
  auto* button = Element<Button>("button", {0, 0}, {100, 50});
  button->gameObject()->AddComponent<Image>();
  // Sits on the same object as the button, so both receive the pointer-up, and the recorder sees
  // what the button was told.
  auto* recorder = button->gameObject()->AddComponent<UpRecorder>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  canvas->UpdateLayout();
  es->PointerDown(0, {160, 90});
  es->PointerUp(0, {160, 90}, true);
  es->PointerDown(0, {160, 90});
  es->PointerUp(0, {160, 90});
  // Both releases are delivered, the cancelled one first; the single click comes from the second.
  EXPECT_EQ(recorder->ups, (std::vector<bool>{true, false}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIEventsTest, ButtonsTintTheirGraphicWhilePressedOrDisabled) {
  auto* button = Element<Button>("button", {0, 0}, {100, 50});
  button->gameObject()->AddComponent<Image>();
  Frame();
  EXPECT_EQ(At(160, 90).r, 255);
  es->PointerDown(0, {160, 90});
  Frame();
  // The tint multiplies the white image, so a pressed button shows its grey of 200 directly.
  EXPECT_EQ(At(160, 90).r, 200);
  es->PointerUp(0, {160, 90});
  // Disabled after the release, so that the pressed tint is not what gets measured. The same grey
  // at half alpha over black gives 200 * 0.5 = 100, and the tolerance covers rounding.
  button->SetInteractable(false);
  Frame();
  EXPECT_NEAR(At(160, 90).r, 100, 1);  // grey at half alpha over black
}

TEST_F(UIEventsTest, RaycastFindsTheTopmostTargetAndPointerOverFollowsIt) {
  auto* back = Element<Image>("back", {0, 0}, {200, 100});
  auto* front = Element<Image>("front", {0, 0}, {50, 50});
  auto* ghost = Element<Image>("ghost", {0, 0}, {20, 20});
  ghost->SetRaycastTarget(false);
  canvas->UpdateLayout();
  auto hits = EventSystem::RaycastAll({160, 90});
  // Ghost is the last sibling and would come first, but it is not a raycast target. The other two
  // are listed topmost first.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject.get(), front->gameObject());
  EXPECT_EQ(hits[1].gameObject.get(), back->gameObject());
  es->PointerDown(2, {160, 90});
  // The state is kept per pointer id and follows that pointer's last position, so the query must
  // use the id given to PointerDown.
  EXPECT_TRUE(es->IsPointerOverGameObject(2));
  es->PointerMove(2, {5, 5});
  EXPECT_FALSE(es->IsPointerOverGameObject(2));
  es->PointerUp(2, {5, 5});
  auto* group = back->gameObject()->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(EventSystem::RaycastAll({160, 90}).size(), 1u);  // front is a sibling, not below the group
  // A panel shrunk to nothing (scale 0) still exists but covers no point, its centre included.
  front->transform()->SetLocalScale({0, 0, 0});
  EXPECT_TRUE(EventSystem::RaycastAll({160, 90}).empty());
  EXPECT_TRUE(EventSystem::RaycastAll({5, 5}).empty());
}

TEST_F(UIEventsTest, TogglesInAGroupKeepOneOn) {
  auto* group = canvasGo->AddComponent<ToggleGroup>();
  auto* a = Element<Toggle>("a", {-50, 0}, {40, 40});
  auto* b = Element<Toggle>("b", {50, 0}, {40, 40});
  a->gameObject()->AddComponent<Image>();
  b->gameObject()->AddComponent<Image>();
  // Toggles start switched on. This one is switched off before joining the group, so the group
  // begins with a as the only one on.
  b->SetIsOnWithoutNotify(false);
  a->SetGroup(group);
  b->SetGroup(group);
  std::vector<std::string> log;
  a->onValueChanged.AddListener([&](bool on) { log.push_back(std::string("a") + (on ? "1" : "0")); });
  b->onValueChanged.AddListener([&](bool on) { log.push_back(std::string("b") + (on ? "1" : "0")); });
  canvas->UpdateLayout();
  es->PointerDown(0, {210, 90});
  es->PointerUp(0, {210, 90});
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  // Clicking the toggle that is on changes nothing and sends no event, which is why the log holds
  // two entries after two clicks.
  es->PointerDown(0, {210, 90});  // the only one on: stays on
  es->PointerUp(0, {210, 90});
  EXPECT_TRUE(b->isOn());
  // The group switches the old toggle off before the new one reports on, so a listener to b's
  // event already sees a as off.
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "b1"}));
}

TEST_F(UIEventsTest, ScrollRectDragsItsContentWithinTheViewport) {
  auto* scroll = Element<ScrollRect>("scroll", {0, 0}, {200, 100});
  scroll->gameObject()->AddComponent<Image>();
  scroll->SetVertical(false);
  GameObject* contentGo = GameObject::CreateUI("content", scroll->transform());
  auto* content = static_cast<RectTransform*>(contentGo->transform());
  content->SetSizeDelta({600, 100});
  content->SetAnchoredPosition({200, 0});  // left edges aligned: content x -300..300 around 200
  scroll->SetContent(content);
  canvas->UpdateLayout();
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f);
  std::vector<float> values;
  scroll->onValueChanged.AddListener([&](Vector2 v) { values.push_back(v.x); });
  es->PointerDown(0, {200, 90});
  es->PointerMove(0, {180, 90});  // starts the drag (threshold 10)
  es->PointerMove(0, {100, 95});
  es->PointerUp(0, {100, 95});
  // The whole distance from the press counts, 200 to 100, including the 20 pixels that started the
  // drag.
  EXPECT_NEAR(content->anchoredPosition().x, 200 - 100, 1e-3f);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);  // vertical is off
  ASSERT_FALSE(values.empty());
  // Content of 600 in a viewport of 200 leaves 400 to scroll, and 100 / 400 = 0.25.
  EXPECT_NEAR(values.back(), 0.25f, 1e-3f);
  es->PointerDown(0, {200, 90});
  es->PointerMove(0, {-800, 90});  // far past the end: clamped
  es->PointerUp(0, {-800, 90});
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-4f);
  // Unclamped, the drag of 1000 would put the content at -900. It stops where the right edges
  // meet, 200 - 400 = -200.
  EXPECT_NEAR(content->anchoredPosition().x, -200, 1e-3f);
}

TEST_F(UIEventsTest, MasksClipDrawingAndHitsOfWhatIsBelowThem) {
  auto* viewport = Element<Image>("viewport", {0, 0}, {100, 100});
  // Hiding the mask's graphic stops it being drawn, but its rectangle goes on clipping children
  // and hits.
  viewport->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
  viewport->SetColor(Color::green());
  auto* item = Element<Image>("item", {60, 0}, {100, 40}, viewport->transform());  // x 170..270 on screen
  item->SetColor(Color::red());
  Frame();
  EXPECT_EQ(At(190, 90), kRed);    // inside the mask (x 110..210)
  EXPECT_EQ(At(230, 90), kBlack);  // clipped away
  EXPECT_EQ(At(120, 120), kBlack); // the mask's own graphic is hidden
  // The point lies inside the item's own rectangle but outside the mask, so what cannot be seen
  // there cannot be clicked either.
  auto hits = EventSystem::RaycastAll({230, 90});
  EXPECT_TRUE(hits.empty());
  hits = EventSystem::RaycastAll({190, 90});
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].gameObject.get(), item->gameObject());
}

TEST_F(UITest, LayoutGroupLinesUpChildrenAndTheFitterSizesTheRow) {
  auto* rowImage = Element<Image>("row", {0, 0}, {10, 50});
  GameObject* row = rowImage->gameObject();
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  group->padding.left = 5;
  group->padding.top = 3;
  group->spacing = 10;
  auto* fitter = row->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  std::vector<RectTransform*> items;
  for (int i = 0; i < 3; ++i) items.push_back(Element<Image>("item", {0, 0}, {40, 20}, row->transform())->rectTransform());
  items[1]->gameObject()->SetActive(false);  // inactive children take no room
  // No frame loop runs in this test, so the fitter's update is called by hand, after the inactive
  // child is set.
  fitter->LateUpdate();
  auto* rt = static_cast<RectTransform*>(row->transform());
  // Left padding, two active children and one gap make 95. Counting the inactive child would add
  // its 40 and another gap of 10, giving 145.
  EXPECT_NEAR(rt->rect().width, 5 + 40 + 10 + 40, 1e-3f);
  Vector3 c0[4], c2[4], r[4];
  rt->GetWorldCorners(r);
  items[0]->GetWorldCorners(c0);
  items[2]->GetWorldCorners(c2);
  // Corners: lower-left, upper-left, upper-right, lower-right.
  EXPECT_NEAR(c0[1].x - r[1].x, 5, 1e-3f);
  EXPECT_NEAR(r[1].y - c0[1].y, 3, 1e-3f);
  // The third child takes the second place in the row, directly after the first child and one gap:
  // 55 from the left edge.
  EXPECT_NEAR(c2[1].x - r[1].x, 5 + 40 + 10, 1e-3f);
  // Top padding 3 plus the child height 20. The fitter was set for width only, so the row itself
  // stays 50 high.
  EXPECT_NEAR(group->preferredSize().y, 23, 1e-3f);
}

TEST_F(UITest, CameraCanvasPointsAreTheCamerasWorldPoints) {
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  // In this mode the canvas is placed in front of the camera, so both settings must be made before
  // the layout that gives elements their world positions.
  canvas->SetWorldCamera(cam);
  auto* img = Element<Image>("img", {80, 0}, {40, 40});  // 80 canvas units right of centre
  img->SetColor(Color::red());
  Frame();
  Vector2 s = RectTransformUtility::WorldToScreenPoint(cam, img->transform()->position());
  // The canvas centre at 160 plus 80 units, at one pixel per unit.
  EXPECT_NEAR(s.x, 240, 1e-2f);
  EXPECT_NEAR(s.y, 90, 1e-2f);
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(img->rectTransform(), {250, 95}, cam, local));
  // The result is measured from the element's centre at (240, 90): 250 - 240 = 10 across and 95 -
  // 90 = 5 up.
  EXPECT_NEAR(local.x, 10, 1e-2f);
  EXPECT_NEAR(local.y, 5, 1e-2f);
  EXPECT_EQ(At(240, 90), kRed);
  // A cut viewport moves the canvas with it.
  cam->SetRect(Rect(0, 0, 1, 0.5f));
  // The canvas follows the camera only when laid out again, so a frame must run before the point
  // is read. The viewport is now 90 pixels high, and its centre is at 45.
  Frame();
  s = RectTransformUtility::WorldToScreenPoint(cam, img->transform()->position());
  EXPECT_NEAR(s.y, 45, 1e-2f);
}

}  // namespace
