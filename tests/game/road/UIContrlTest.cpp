/*
 * Checks the life of views in UIContrl: shown, closed, shown again and disposed with the scene.
 * Show by id asks for a template, and the view joins activeViewStack when the template arrives
 * some frames later, which is why the tests run frames before they look. Closing by id moves the
 * view to hideDic, and the next Show takes it from there without a new load. The fixture supplies
 * three view types with their templates, counts how often each is created and records each path
 * that is loaded.
 */
#include <map>

#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/UIContrl.h"
#include "Scripts/View/BaseView.h"
#include "engine/core/GameObject.h"
#include "game/road/RoadFixture.h"

using Rindle::Manager::LoadingManager;
using Rindle::Manager::SceneServices;
using Rindle::Manager::UIContrl;
using Rindle::View::BaseView;
using Rindle::View::ViewState;

namespace {

// Counts OnCreated calls by view id. The views are made from templates and know nothing of the
// fixture, so the counter is static; it outlives a test, and SetUp has to clear it.
std::map<std::string, int>& Created() {
  static std::map<std::string, int> c;
  return c;
}

template <const char* Id> class NamedView : public BaseView {
 public:
  std::string UIViewID() const override { return Id; }
  void OnCreated() override {
    ++Created()[Id];
    BaseView::OnCreated();
  }
};
// A string literal can't be a template argument, so each id needs a named array with static
// storage.
constexpr char kA[] = "AView";
constexpr char kB[] = "BView";
constexpr char kC[] = "CView";
using AView = NamedView<kA>;
using BView = NamedView<kB>;
using CView = NamedView<kC>;

class UIContrlTest : public road_test::RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    Created().clear();
    engine::Registry::Default().Register<AView>("AView");
    engine::Registry::Default().Register<BView>("BView");
    engine::Registry::Default().Register<CView>("CView");
    for (const char* id : {"AView", "BView", "CView"}) {
      // The template is called "tpl" and sits at (5, 5, 0) on purpose: a finished view must carry
      // its id as name and stand at the origin, so leftovers of the template would show. The type
      // in the JSON has to match a name registered above.
      WriteAsset(std::string("Resources/View/") + id + ".prefab",
                 std::string(R"({"name": "tpl", "rect": {}, "transform": {"position": [5, 5, 0]},
                     "components": [{"type": "Image"}, {"type": ")") + id + R"(", "fields": {"raycastTarget": true}}]})");
    }
    // Copied before the service is replaced; calling the service from inside the new function
    // would call itself forever.
    auto defaultLoad = SceneServices::AsyncResource();
    SceneServices::AsyncResource() = [this, defaultLoad](const std::string& path, SceneServices::AssetDone done) {
      loads.push_back(path);
      defaultLoad(path, std::move(done));
    };
    engine::GameObject* canvasGo = engine::GameObject::CreateUI("Canvas");
    canvas = canvasGo->AddComponent<engine::Canvas>();
    lm = LoadingManager::Instance();
    Step();
  }
  BaseView* Find(const std::string& id) {
    engine::GameObject* go = engine::GameObject::Find("Canvas/" + id);
    return go ? go->GetComponent<BaseView>() : nullptr;
  }
  std::vector<std::string> StackIds(const UIContrl& ui) {
    std::vector<std::string> ids;
    for (const auto& v : ui.activeViewStack) ids.push_back(v ? v->UIViewID() : "null");
    return ids;
  }
  using Ids = std::vector<std::string>;
  std::vector<std::string> loads;
  engine::Canvas* canvas = nullptr;
  LoadingManager* lm = nullptr;
};

TEST_F(UIContrlTest, ShowCloseShowReusesTheView) {
  UIContrl ui(canvas, "Restaurant");
  ui.Show(std::string("AView"));
  EXPECT_TRUE(LoggedError("viewID--->AView"));
  EXPECT_EQ(Find("AView"), nullptr);  // the template arrives later
  Run(2);
  BaseView* a = Find("AView");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->transform()->parent(), canvas->transform());
  EXPECT_EQ(a->transform()->localPosition(), engine::Vector3(0, 0, 0));
  EXPECT_TRUE(a->panel);
  EXPECT_TRUE(a->panel->raycastTarget());
  EXPECT_EQ(a->state, ViewState::Showed);
  EXPECT_EQ(StackIds(ui), (Ids{"AView"}));

  ui.CloseView(std::string("AView"));
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->state, ViewState::Hided);
  EXPECT_TRUE(ui.activeViewStack.empty());
  EXPECT_EQ(ui.hideDic.count("AView"), 1u);

  // No frame is run after this call: a hidden view comes back at once, with one creation and one
  // load in total.
  ui.Show(std::string("AView"));
  EXPECT_EQ(Find("AView"), a);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_TRUE(ui.hideDic.empty());
  EXPECT_EQ(Created()["AView"], 1);
  EXPECT_EQ(loads, (Ids{"View/AView"}));
}

TEST_F(UIContrlTest, CloseByIdKeepsTheRestInOrder) {
  struct Case { Ids shown; const char* close; Ids left; };
  const Case cases[] = {
      {{"AView", "BView"}, "AView", {"BView"}},
      {{"AView", "BView", "CView"}, "AView", {"BView", "CView"}},
      {{"AView", "BView", "CView"}, "BView", {"AView", "CView"}},
      {{"AView", "BView", "CView"}, "CView", {"AView", "BView"}},
      {{"AView", "BView"}, "CView", {"AView", "BView"}},  // not in the stack: nothing closes
  };
  for (const auto& c : cases) {
    UIContrl ui(canvas, "Map");
    for (const auto& id : c.shown) ui.Show(id);
    // The wait grows with the number of views: three views get 2 + 3 = 5 frames for their
    // templates to arrive.
    Run(2 + static_cast<int>(c.shown.size()));
    ASSERT_EQ(StackIds(ui), c.shown) << c.close;
    ui.CloseView(std::string(c.close));
    EXPECT_EQ(StackIds(ui), c.left) << c.close;
    EXPECT_EQ(ui.hideDic.size(), c.left.size() == c.shown.size() ? 0u : 1u) << c.close;
    // The canvas is shared by all rows, so views left under it would be found in the next one. The
    // containers are emptied as well, so that no destroyed view stays in them when ui goes out of
    // scope.
    for (auto& v : ui.activeViewStack) engine::Object::DestroyImmediate(v->gameObject());
    for (auto& [id, v] : ui.hideDic) engine::Object::DestroyImmediate(v->gameObject());
    ui.activeViewStack.clear();
    ui.hideDic.clear();
  }
}

TEST_F(UIContrlTest, ClosingTwiceCachesOnceAndShowingTwiceStacksOnce) {
  UIContrl ui(canvas, "Map");
  ui.Show(std::string("AView"));
  Run(2);
  BaseView* a = Find("AView");
  ASSERT_NE(a, nullptr);
  // Showing by pointer a view that is already on the stack must not add it a second time.
  ui.Show(a);
  EXPECT_EQ(ui.activeViewStack.size(), 1u);
  ui.CloseView(a);
  ui.CloseView(a);
  EXPECT_EQ(ui.hideDic.size(), 1u);
  // Closing the view itself leaves it on the stack.
  EXPECT_EQ(ui.activeViewStack.size(), 1u);
}

TEST_F(UIContrlTest, LeavingTheSceneDisposesHiddenViewsOnly) {
  std::vector<std::string> released;
  SceneServices::SubRefrenceCount() = [&](const std::string& p) { released.push_back(p); };
  UIContrl ui(canvas, "Restaurant");
  ui.Show(std::string("AView"));
  ui.Show(std::string("BView"));
  Run(3);
  BaseView* a = Find("AView");
  BaseView* b = Find("BView");
  ASSERT_TRUE(a && b);
  engine::Ref<BaseView> aRef(a), bRef(b);
  ui.CloseView(std::string("AView"));

  lm->onDestroy.Invoke("Map", "Restaurant");  // another scene is left: nothing
  EXPECT_TRUE(aRef);
  EXPECT_EQ(ui.hideDic.size(), 1u);

  lm->onDestroy.Invoke("Restaurant", "Map");
  // The state can still be read through the raw pointer because the object is destroyed only when
  // the next frame runs; aRef turns empty after that Step.
  EXPECT_EQ(a->state, ViewState::Dispose);
  EXPECT_TRUE(ui.hideDic.empty());
  EXPECT_TRUE(ui.activeViewStack.empty());
  EXPECT_EQ(released, (Ids{"View/AView"}));
  Step();
  EXPECT_FALSE(aRef);
  EXPECT_TRUE(bRef);  // a shown view goes with the scene
  EXPECT_EQ(b->state, ViewState::Showed);

  lm->onDestroy.Invoke("Restaurant", "Map");  // unsubscribed: a second leave does nothing
  EXPECT_EQ(released.size(), 1u);
}

TEST_F(UIContrlTest, MissingTemplateAndLateTemplate) {
  UIContrl ui(canvas, "Map");
  ui.Show(std::string("NoSuchView"));
  Run(3);
  EXPECT_TRUE(ui.activeViewStack.empty());

  // The stack is disposed before the template arrives: the late view is not made.
  {
    UIContrl gone(canvas, "Map");
    gone.Show(std::string("BView"));
    // Disposed with the load still pending. The frames below run after gone has left its scope, so
    // an answer that comes late must not depend on it.
    gone.Dispose();
  }
  Run(3);
  EXPECT_EQ(Find("BView"), nullptr);
  EXPECT_EQ(Created()["BView"], 0);
}

TEST_F(UIContrlTest, CanvasFoundByNameWhenGone) {
  // With no canvas given, Show has to find the object named "Canvas" and keep it in curCanvas.
  UIContrl ui(nullptr, "Map");
  ui.Show(std::string("CView"));
  Run(2);
  ASSERT_NE(Find("CView"), nullptr);
  EXPECT_EQ(ui.curCanvas.get(), canvas);
}

}  // namespace
