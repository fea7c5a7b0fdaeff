// The microscope view on the laboratory's view stack: showing it closes the character list, a
// tap per germ ends in the fireworks and the close, showing it again restores every germ, a
// second show before the template arrives makes one view, and a view left open with the room
// no longer hears the next visit's taps.
#include "MiniGameFixture.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Core/Loader/AssetBundleAsyncManager.h"
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Manager/EventManager.h"
#include "Scripts/Manager/UIContrl.h"
#include "Scripts/View/LaboratoryMiniGameView.h"
#include "engine/render/RenderDevice.h"

namespace minigames_test {
namespace {

using Rindle::View::LaboratoryMiniGameView;

class Microscope : public MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    Rindle::Core::GlobalEventSystem::Bind(LaboratoryMiniGameView::CloseDrawerEvent, m_drawer);
  }
  void TearDown() override {
    Rindle::Core::GlobalEventSystem::UnBind(LaboratoryMiniGameView::CloseDrawerEvent, m_drawer);
    Rindle::Manager::GameManager::Instance()->SetUIContrl(nullptr);
    MiniGameFixture::TearDown();
  }
  void EnterLaboratory() {
    lm->LoadingScene("Laboratory", false);
    RunUntil([&] { return Active() == "Laboratory" && Idle() && !PanelShown(); });
    ASSERT_EQ(Active(), "Laboratory");
    auto* queue = Rindle::Manager::AssetBundleAsyncManager::Instance();
    RunUntil([queue] { return queue->loaders.empty(); });  // the sound clips are in
    // The room's set-up makes its view stack (its objects' models are not built here).
    Rindle::Manager::EventManager::Instance()->Invoke(Rindle::Core::BaseEvent("Laboratory"));
    ASSERT_NE(Stack(), nullptr);
    Run(1);
  }
  static std::shared_ptr<Rindle::Manager::UIContrl> Stack() {
    return std::dynamic_pointer_cast<Rindle::Manager::UIContrl>(Rindle::Manager::GameManager::Instance()->UIContrl());
  }
  // Shows the view and runs until it is there and shown.
  LaboratoryMiniGameView* Show() {
    auto stack = Stack();
    EXPECT_TRUE(stack);
    if (!stack) return nullptr;
    stack->Show(LaboratoryMiniGameView::ViewID);
    LaboratoryMiniGameView* view = nullptr;
    RunUntil([&] {
      view = engine::FindObjectOfType<LaboratoryMiniGameView>();
      return view && view->gameObject()->activeInHierarchy();
    }, 300);
    return view;
  }
  static bool Whole(const LaboratoryMiniGameView& view) {
    for (const auto& germ : view.bacterias)
      if (germ->image->transform()->localScale() != engine::Vector3(1, 1, 1) ||
          germ->image->rectTransform()->anchoredPosition() != germ->startAnchoredPos)
        return false;
    return true;
  }
  int Fireworks() const {
    int n = 0;
    for (const auto& info : Rindle::Manager::EffectManager::Instance()->FindAllActiveEffect())
      n += info->name == "小游戏的烟花胜利效果";
    return n;
  }

  int drawerCloses = 0;

 private:
  Rindle::Core::EventObjectHandler m_drawer{[this](Rindle::Core::BaseEvent&) { ++drawerCloses; }};
};

TEST_F(Microscope, ATapPerGermEndsInFireworksAndTheCloseAndShowingAgainRestoresEveryGerm) {
  // Its two sounds are in the common table, which every room has loaded.
  auto* sounds = Rindle::Manager::SoundManager::Instance();
  for (const char* name : {"15显微镜消灭细菌", "16小游戏成功"}) EXPECT_EQ(sounds->GetInfo(name).name, name);
  EnterLaboratory();
  LaboratoryMiniGameView* view = Show();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(drawerCloses, 1);
  const std::size_t n = view->bacterias.size();
  ASSERT_GE(n, 2u);
  for (const auto& germ : view->bacterias) {
    EXPECT_EQ(germ->spr1, view->bacteriasSprs[static_cast<std::size_t>(2 * germ->bacteraType)]);
    EXPECT_EQ(germ->spr2, view->bacteriasSprs[static_cast<std::size_t>(2 * germ->bacteraType + 1)]);
  }
  Seconds(1.6f);  // every germ has started bobbing and turned at least once
  for (const auto& germ : view->bacterias) {
    EXPECT_TRUE(germ->image->sprite() == germ->spr1 || germ->image->sprite() == germ->spr2);
    EXPECT_TRUE(germ->moveTweener != nullptr);
  }

  for (std::size_t i = 0; i + 1 < n; ++i) {
    view->bacterias[i]->button->Click();
    view->bacterias[i]->button->Click();  // a second tap during the shrink does not count
  }
  Seconds(0.2f);
  EXPECT_EQ(view->clickCount, static_cast<int>(n - 1));
  EXPECT_EQ(view->bacterias[0]->image->transform()->localScale().x, 0.0f);
  EXPECT_EQ(Fireworks(), 0);
  view->bacterias[n - 1]->button->Click();
  EXPECT_EQ(Fireworks(), 1);
  RunUntil([&] { return !view->gameObject()->activeInHierarchy(); }, 600);
  EXPECT_FALSE(view->gameObject()->activeInHierarchy()) << "the view stayed after the fireworks";

  LaboratoryMiniGameView* again = Show();
  ASSERT_EQ(again, view) << "the stack keeps the view for reuse";
  EXPECT_EQ(drawerCloses, 2);
  EXPECT_EQ(view->clickCount, 0);
  EXPECT_TRUE(Whole(*view));
  view->bacterias[0]->button->Click();
  EXPECT_EQ(view->clickCount, 1);
}

// The fireworks go to the bottom middle of the screen whatever its size.
TEST_F(Microscope, FireworksGoToTheBottomMiddleAtEveryScreenSize) {
  struct Size {
    int w, h;
  };
  struct ScreenBack {
    int w = engine::Screen::width(), h = engine::Screen::height();
    ~ScreenBack() { engine::Screen::SetResolution(w, h); }
  } back;
  EnterLaboratory();
  for (Size size : {Size{1920, 1080}, Size{1280, 720}, Size{2400, 1080}, Size{1024, 768}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    engine::Screen::SetResolution(size.w, size.h);
    LaboratoryMiniGameView* view = Show();
    ASSERT_NE(view, nullptr);
    Run(1);
    for (auto& germ : view->bacterias) germ->button->Click();
    std::vector<Rindle::Manager::EffectManager::Info> shown;
    for (const auto& info : Rindle::Manager::EffectManager::Instance()->FindAllActiveEffect())
      if (info->name == "小游戏的烟花胜利效果") shown.push_back(info);
    ASSERT_EQ(shown.size(), 1u);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const engine::Vector3 screen = cam->WorldToScreenPoint(shown[0]->transform->position());
    EXPECT_NEAR(screen.x, size.w * 0.5f, 1.0f);
    EXPECT_NEAR(screen.y, 112.0f * size.h / 1080.0f, 1.0f);
    RunUntil([&] { return !view->gameObject()->activeInHierarchy() && Fireworks() == 0; }, 900);
  }
}

TEST_F(Microscope, TwoPressesBeforeTheTemplateArrivesMakeOneView) {
  EnterLaboratory();
  Stack()->Show(LaboratoryMiniGameView::ViewID);
  LaboratoryMiniGameView* view = Show();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(engine::FindObjectsOfType<LaboratoryMiniGameView>(true).size(), 1u);
  view->bacterias[0]->button->Click();
  EXPECT_EQ(view->clickCount, 1) << "a tap counted twice";
}

// The view is still open when the room is left; on the next visit only the new view counts, once
// per tap (the old one's handler went with it).
TEST_F(Microscope, AViewLeftOpenWithTheRoomHearsNothingOfTheNextVisit) {
  EnterLaboratory();
  LaboratoryMiniGameView* first = Show();
  ASSERT_NE(first, nullptr);
  first->bacterias[0]->button->Click();
  lm->LoadingScene("Map", false);
  RunUntil([&] { return Active() == "Map" && Idle(); });
  ASSERT_EQ(Active(), "Map");
  EXPECT_FALSE(Rindle::Core::GlobalEventSystem::HasEvent(LaboratoryMiniGameView::ViewID));
  EnterLaboratory();
  LaboratoryMiniGameView* second = Show();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->clickCount, 0);
  second->bacterias[0]->button->Click();
  EXPECT_EQ(second->clickCount, 1);
  Seconds(1.5f);  // the old germs' routines and tweens are gone with them
}

}  // namespace
}  // namespace minigames_test
