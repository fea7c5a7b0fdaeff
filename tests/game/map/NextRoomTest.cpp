/*
 * Checks the view that proposes the next room or mini-game: what it may draw, the title it shows,
 * and what its button and its closing set off. Show makes a view from its template, and the hooks
 * write their calls into one list in order. The shared book tells the view which game was just
 * played and whether mini-games may be drawn. Indices below 7 are rooms, those from 7 up are
 * mini-games.
 */
#include "Scripts/Map/MapNav.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/View/MiniGameS.h"
#include "Scripts/View/backRec.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"
#include "game/map/MapFixture.h"

namespace map_test {

using Rindle::Map::MapNav;
using Rindle::View::backRec;

class NextRoomTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    auto& r = engine::Registry::Default();
    // The default fixture options do not ask for drawing, so the types and the module are set up
    // by hand, before Show instantiates a template that needs them.
    engine::RegisterRenderTypes(r);
    Rindle::View::RegisterMapViewTypes(r);
    engine::Graphics::SetDevice(engine::Graphics::CreateDevice("null", 1920, 1080));
    engine::InstallRenderModule();
    MapNav::Reset();
    MapNav::testBook = &book;
    MapNav::LoadingScene = [this](const std::string& s, bool) { calls.push_back("load " + s); };
    MapNav::StopBGM = [this] { calls.push_back("stop bgm"); };
    MapNav::LoadSound = [this](const std::string& g) { calls.push_back("sound " + g); };
    MapNav::UnLoadSound = [this](const std::string& g) { calls.push_back("unload " + g); };
    // Reads the member at the time of the call, so a test can change target while a view is open.
    MapNav::TargetScene = [this] { return target; };
    MapNav::TranslatedIntoCN = [](const std::string& s) { return s; };
    MapNav::CloseViewById = [this](const std::string& id) { calls.push_back("close " + id); };
    // Runs the continuation at once, so whatever waits for the ad appears in the list right after
    // "ad".
    MapNav::ShowInterstitial = [this](std::function<void()> then) {
      calls.push_back("ad");
      if (then) then();
    };
  }
  void TearDown() override {
    MapNav::Reset();
    // The language outlives the fixture; without these two lines a later test could run with the
    // last one set, such as French.
    engine::Platform::ClearSystemLanguage();
    ToolsByTovik::MyTools::ResetIsChinese();
    MapFixture::TearDown();
  }
  // Calls OnCreated by hand, as no view stack is at work here, then runs one frame. The caller
  // does not own the result, and each call adds another view while earlier ones stay.
  backRec* Show() {
    auto tpl = engine::Resources::Load<engine::GameObject>("View/backRec");
    EXPECT_NE(tpl, nullptr);
    auto* go = engine::Object::Instantiate(tpl.get());
    auto* view = go->GetComponent<backRec>();
    view->OnCreated();
    Run(1);
    return view;
  }

  MapNav::Book book;
  std::string target = "Piano";
  std::vector<std::string> calls;
};

TEST_F(NextRoomTest, RecommendationNeverRepeatsTheGameJustPlayed) {
  book.canMiniGame = true;
  book.RemoveName = "Piano_mi";
  auto* view = Show();
  ASSERT_EQ(view->roomNameS.size(), 14u);
  // Fourteen entries less the one in RemoveName leaves thirteen to draw from.
  EXPECT_EQ(view->RandomRoomS.size(), 13u);
  bool sawGame = false;
  // The fixture seeds the random numbers with 1234, so the sixty draws repeat from run to run and
  // sawGame does not depend on luck.
  for (int i = 0; i < 60; ++i) {
    view->gameObject()->SetActive(false);
    view->gameObject()->SetActive(true);  // every enable draws again
    ASSERT_NE(view->roomNameS[static_cast<size_t>(view->index)], "Piano_mi");
    if (view->index >= 7) {
      sawGame = true;
      EXPECT_FALSE(view->SceneTitle->activeSelf());
    }
  }
  EXPECT_TRUE(sawGame);

  book.canMiniGame = false;  // not from the carousel: rooms only
  for (int i = 0; i < 30; ++i) {
    view->gameObject()->SetActive(false);
    view->gameObject()->SetActive(true);
    EXPECT_LT(view->index, 7);
    EXPECT_TRUE(view->SceneTitle->activeSelf());
  }
}

TEST_F(NextRoomTest, RoomTitleFollowsTheLanguage) {
  for (auto [lang, chinese] : {std::pair{engine::SystemLanguage::ChineseSimplified, true},
                               std::pair{engine::SystemLanguage::French, false}}) {
    engine::Platform::SetSystemLanguage(lang);
    auto* view = Show();
    // The book keeps its default here, and the lists compared below are those of the rooms.
    ASSERT_LT(view->index, 7);
    const auto& expected = chinese ? view->ch : view->en;
    EXPECT_EQ(view->text->text(), expected[static_cast<size_t>(view->index)]);
    EXPECT_EQ(view->image->sprite(), view->sprites[static_cast<size_t>(view->index)]);
  }
}

TEST_F(NextRoomTest, PlayingAnEntry) {
  struct Case {
    int index;
    std::vector<std::string> calls;
  };
  book.RemoveName = "Piano_mi";
  // Entry 11 loads its sounds before its scene, while 13 has none to load. Entry 2 is a room:
  // "Piano_mi" in RemoveName becomes the unloading of "Game/Piano", and the ad comes last.
  const Case cases[] = {
      {11, {"sound Game/Cooking", "load Cooking"}},
      {13, {"load Light"}},
      {2, {"load ArtClassRoom", "stop bgm", "unload Game/Piano", "close backRec", "ad"}},
  };
  for (const auto& c : cases) {
    auto* view = Show();
    calls.clear();
    // Replaces the random draw, so each case plays a known entry.
    view->index = c.index;
    view->button->onClick.Invoke();
    EXPECT_EQ(calls, c.calls) << c.index;
    if (c.index >= 7) {
      EXPECT_EQ(book.RemoveName, view->roomNameS[static_cast<size_t>(c.index)]);
    } else {
      EXPECT_EQ(book.curIndex, c.index);
    }
    // A played game has just put its own name here; left so, the room case would unload that game
    // instead of Piano.
    book.RemoveName = "Piano_mi";
  }
}

TEST_F(NextRoomTest, ClosingReturnsToTheMapOrOnlyShrinks) {
  book.RemoveName = "Basketball_mi";
  auto* view = Show();
  calls.clear();
  view->ClosePanel();
  // The target is still "Piano", so closing goes back to the map, and only after the ad.
  EXPECT_EQ(calls, (std::vector<std::string>{"unload Game/Basketball", "close backRec", "ad", "load Map"}));

  // Already on the map there is nothing to unload or load, so the panel only scales down to zero
  // within 0.3 s.
  target = "Map";
  calls.clear();
  view->ClosePanel();
  EXPECT_TRUE(calls.empty());
  Seconds(0.3f);
  EXPECT_NEAR(view->transform()->localScale().x, 0, 1e-4);
}

}  // namespace map_test
