/*
 * Drives the map's card carousels with made-up pointer events and checks where the cards come to
 * rest and which scenes open. SetUp replaces MapNav's hooks with recorders, so a tap that would
 * load a scene ends up in loads, sounds, stops and book instead. Make builds a carousel with its
 * cards, Gesture plays a press, drag and release over frames, and Settle lets the opening spin or
 * a snap finish before positions are read. The last tests cover the scene-change listener and the
 * separate mini-game panel.
 */
#include <algorithm>
#include <cmath>

#include "Scripts/Map/MapNav.h"
#include "Scripts/View/GameList.h"
#include "Scripts/View/MiniGameS.h"
#include "Scripts/View/RoomList.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/TimingModules.h"
#include "game/fixture/WorldFixture.h"

namespace map_test {

using engine::Vector2;
using engine::Vector3;
using Rindle::Map::MapNav;
using Rindle::View::GameList;
using Rindle::View::ItemCarousel;
using Rindle::View::RoomList;

class CarouselTest : public corefw_test::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // The width matters: halfSize comes out as half of 1920, and the swipe distances in the tests
    // are chosen around that 960.
    engine::Graphics::SetDevice(engine::Graphics::CreateDevice("null", 1920, 1080));
    engine::InstallTimingModules();
    MapNav::Reset();
    MapNav::testBook = &book;
    MapNav::LoadingScene = [this](const std::string& s, bool) { loads.push_back(s); };
    MapNav::StopBGM = [this] { ++stops; };
    MapNav::LoadSound = [this](const std::string& g) { sounds.push_back(g); };
    MapNav::NowScene = [] { return std::string("Map"); };
    MapNav::AddOnCompleted = [this](Rindle::Map::SceneListener l) {
      // An id is the slot number plus one, so the first listener gets 1 and 0 is not a valid id.
      completed.push_back(std::move(l));
      return static_cast<int>(completed.size());
    };
    MapNav::RemoveOnCompleted = [this](int id) {
      // The slot is emptied and not erased, which keeps the ids of later listeners right. An id
      // out of range is ignored.
      if (id > 0 && id <= static_cast<int>(completed.size())) completed[id - 1] = nullptr;
    };
  }
  void TearDown() override {
    // The hooks capture this fixture and point at its book, so they are dropped while both still
    // exist.
    MapNav::Reset();
    WorldFixture::TearDown();
  }

  // The cards are in place before the component is added, and the names before the first frame.
  // The opening spin has just begun on return, so call Settle before reading positions.
  template <class T>
  T* Make(int n, std::vector<std::string> names) {
    auto* go = engine::GameObject::CreateUI("carousel");
    for (int i = 0; i < n; ++i) {
      auto* card = engine::GameObject::CreateUI("card" + std::to_string(i), go->transform());
      engine::GameObject::CreateUI("MoveItem", card->transform());
    }
    auto* c = go->AddComponent<T>();
    c->roomNames = std::move(names);
    Run(1);  // first frame
    return c;
  }
  static void Settle() { Run(90); }
  static engine::PointerEventData At(float x, float y = -10, int id = 0) {
    engine::PointerEventData e;
    e.pointerId = id;
    e.position = Vector2(x, y);
    return e;
  }
  // Measured from the centre of the carousel, so a centred card reads 0.
  static float CardX(ItemCarousel* c, int i) { return c->children[static_cast<size_t>(i)]->localPosition().x; }
  // Also proves that movingList runs from left to right, since each difference must be plus one
  // gap. With fewer than two cards there is nothing to compare.
  static void ExpectEvenlySpaced(ItemCarousel* c) {
    std::vector<float> xs;
    for (auto& card : c->movingList) xs.push_back(card->localPosition().x);
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], c->hGap, 0.05f);
  }
  // Press at x0, drag in `steps` frames to x1, release.
  static void Gesture(ItemCarousel* c, float x0, float x1, int steps) {
    // With steps = 0 there is no drag and no frame between press and release, which makes a plain
    // tap. Otherwise steps sets the speed: 0 to -600 in 60 steps moves 10 units a frame, while 0
    // to -300 in one step is a flick.
    auto down = At(x0);
    c->OnPointerDown(down);
    for (int i = 1; i <= steps; ++i) {
      Run(1);
      auto e = At(x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(steps));
      c->OnDrag(e);
    }
    auto up = At(x1);
    c->OnPointerUp(up);
  }

  MapNav::Book book;
  std::vector<std::string> loads, sounds;
  std::vector<Rindle::Map::SceneListener> completed;
  int stops = 0;
};

const std::vector<std::string> kRooms = {"Playground_mi", "Restaurant", "ArtClassroom", "games", "tuijian"};

TEST_F(CarouselTest, FirstVisitSpinsOneTurnAndCentresCardOne) {
  auto* c = Make<RoomList>(5, kRooms);
  // One gap is 804 * 1.35 = 1085.4 units.
  EXPECT_NEAR(c->hGap, 804 * 1.35f, 0.01f);
  EXPECT_NEAR(c->halfSize, 960, 0.01f);
  EXPECT_FLOAT_EQ(c->spinDistance(), -5 * c->hGap);
  EXPECT_EQ(c->curIndex, 1);
  Settle();
  EXPECT_NEAR(CardX(c, 1), 0, 0.5f);
  // The centred card has the full scale of 1.35 and its neighbour 0.8 of that, 1.08.
  EXPECT_NEAR(c->children[1]->localScale().x, 1.35f, 1e-3);
  EXPECT_NEAR(c->children[2]->localScale().x, 1.35f * 0.8f, 1e-3);
  ExpectEvenlySpaced(c);
}

TEST_F(CarouselTest, ComingBackCentresTheCardAfterTheLastRoom) {
  book.curIndex = 3;
  auto* c = Make<RoomList>(5, kRooms);
  // The spin is one full turn plus the stored index, here 5 + 3 = 8 gaps to the left, and it ends
  // on the card after the stored one: 3 + 1 = 4.
  EXPECT_FLOAT_EQ(c->spinDistance(), -8 * c->hGap);
  EXPECT_EQ(c->curIndex, 4);
  Settle();
  EXPECT_NEAR(CardX(c, 4), 0, 0.5f);
  // A tap on that centre card opens it.
  Gesture(c, 3, 3, 0);
  Settle();
  ASSERT_TRUE(loads.empty());  // entry 4 is "tuijian": no room load, and no tile set
}

// One row of the release table: a gesture, how far the centred card should shift, and the scene it
// should open.
struct ReleaseCase {
  const char* what;
  float fromX, toX;
  int steps;
  int indexShift;  // from the centred card 1
  const char* opens;  // nullptr: nothing opens
};

TEST_F(CarouselTest, ReleaseTable) {
  const float gap = 804 * 1.35f;
  // Under 10 units of travel a release counts as a tap and goes by the card beneath it, so 600 to
  // 606 hits nothing. Beyond that, distance decides: 300 is less than halfSize / 2 = 480 and snaps
  // back, 600 moves one card, and 1000 is more than 960 and moves two. Dragging left raises the
  // index and dragging right lowers it.
  const ReleaseCase cases[] = {
      {"tap on the centre", 4, 4, 0, 0, "Restaurant"},
      {"tap on the right neighbour", gap * 0.8f, gap * 0.8f, 0, 1, "ArtClassroom"},
      {"tap on the left neighbour", -gap * 0.8f, -gap * 0.8f, 0, -1, "Playground"},
      {"tap in the gap between", 600, 600, 0, 0, nullptr},
      {"short drag missing every card", 600, 606, 3, 0, nullptr},
      {"slow drag between 10 and halfSize/2", 0, 300, 60, 0, nullptr},
      {"swipe left by more than halfSize/2", 0, -600, 60, 1, nullptr},
      {"swipe right by more than halfSize", 0, 1000, 90, -2, nullptr},
  };
  for (const auto& rc : cases) {
    SCOPED_TRACE(rc.what);
    // Each row gets a new world, so the device and the timing modules are installed again as in
    // SetUp.
    Reset();
    engine::Graphics::SetDevice(engine::Graphics::CreateDevice("null", 1920, 1080));
    engine::InstallTimingModules();
    loads.clear();
    // A row that opens a room writes its index into the book. With the old book the next carousel
    // would centre another card than 1.
    book = MapNav::Book();
    auto* c = Make<RoomList>(5, kRooms);
    Settle();
    Gesture(c, rc.fromX, rc.toX, rc.steps);
    EXPECT_FALSE(c->MoveT) << "slow releases snap without coasting";
    Settle();
    // Adding 5 keeps the remainder from going negative: a shift of -2 from card 1 gives (1 - 2 +
    // 5) % 5 = 4.
    int expected = (1 + rc.indexShift + 5) % 5;
    EXPECT_EQ(c->curIndex, expected);
    EXPECT_NEAR(CardX(c, expected), 0, 0.5f);
    ExpectEvenlySpaced(c);
    if (rc.opens) {
      ASSERT_EQ(loads.size(), 1u);
      EXPECT_EQ(loads[0], rc.opens);
      EXPECT_EQ(book.curIndex, expected);
      // The book keeps the full entry while the load drops the "_mi" ending: "Playground_mi" opens
      // "Playground".
      EXPECT_EQ(book.RemoveName, kRooms[static_cast<size_t>(expected)]);
      EXPECT_EQ(stops, 1);
      // The counter runs on across the rows, so it is cleared for the next one that opens
      // something.
      stops = 0;
    } else {
      EXPECT_TRUE(loads.empty());
    }
  }
}

// A touch the device cancels is not a release: a would-be tap on a card opens nothing, and the
// carousel settles on the card it showed.
TEST_F(CarouselTest, ACancelledTouchOpensNothing) {
  const float gap = 804 * 1.35f;
  // The same three spots open a room in ReleaseTable, so the cancel flag is all that makes the
  // difference here.
  for (float x : {4.0f, gap * 0.8f, -gap * 0.8f}) {
    SCOPED_TRACE(x);
    Reset();
    engine::Graphics::SetDevice(engine::Graphics::CreateDevice("null", 1920, 1080));
    engine::InstallTimingModules();
    loads.clear();
    auto* c = Make<RoomList>(5, kRooms);
    Settle();
    auto down = At(x);
    c->OnPointerDown(down);
    Run(1);
    auto up = At(x);
    up.canceled = true;
    c->OnPointerUp(up);
    Settle();
    EXPECT_FALSE(c->isSliding) << "the carousel is free for the next press";
    EXPECT_EQ(c->curIndex, 1);
    EXPECT_NEAR(CardX(c, 1), 0, 0.5f);
    EXPECT_TRUE(loads.empty());
  }
}

TEST_F(CarouselTest, FlickCoastsThenSnapsAndOpensNothing) {
  auto* c = Make<RoomList>(5, kRooms);
  Settle();
  Gesture(c, 0, -300, 1);  // 300 units in one frame: far above halfSize per second
  EXPECT_GT(std::fabs(c->speed), c->halfSize);
  ASSERT_TRUE(c->MoveT);
  // The coast outlasts 30 frames; after 80 more it has ended and the snap has centred a card.
  Run(30);
  EXPECT_TRUE(c->MoveT.IsActive());
  Run(80);
  EXPECT_NEAR(CardX(c, c->curIndex), 0, 0.5f);
  EXPECT_TRUE(loads.empty());
  ExpectEvenlySpaced(c);

  // A press while coasting stops the coast: no snap runs from it.
  Gesture(c, 0, -300, 1);
  Run(10);
  auto down = At(0);
  c->OnPointerDown(down);
  // The press drops the coasting tween at once, without waiting for a frame.
  EXPECT_FALSE(c->MoveT);
  EXPECT_TRUE(c->isSliding);
}

TEST_F(CarouselTest, DraggingFarRecyclesEndlesslyAndKeepsTheGaps) {
  auto* c = Make<RoomList>(5, kRooms);
  Settle();
  for (float dir : {1.0f, -1.0f}) {
    auto down = At(0);
    c->OnPointerDown(down);
    for (int i = 1; i <= 120; ++i) {
      // 120 steps of 120 units add up to 14400, more than two and a half turns of a five-card ring
      // (5 * 1085.4 = 5427), so cards have to be moved from one end to the other many times.
      auto e = At(dir * 120.0f * static_cast<float>(i));
      c->OnDrag(e);
      ExpectEvenlySpaced(c);
      // Some card always covers the centre.
      float nearest = 1e9f;
      for (auto& card : c->movingList) nearest = std::min(nearest, std::fabs(card->localPosition().x));
      // With cards one gap apart, the nearest can be at most half a gap, 542.7, from the centre.
      // More would mean a hole in the ring.
      ASSERT_LE(nearest, c->hGap / 2 + 0.5f);
      // A frame runs after every tenth step only, so several drag events share one frame.
      if (i % 10 == 0) Run(1);
    }
    auto up = At(dir * 120.0f * 120);
    c->OnPointerUp(up);
    Run(120);
  }
  // One long frame moves the ring by several gaps in a single step: it stays whole.
  for (float dir : {1.0f, -1.0f}) {
    // 3.5 gaps in one call need several cards recycled at once; moving a single card per call
    // would leave a hole.
    c->DoMove(dir * 3.5f * c->hGap);
    ExpectEvenlySpaced(c);
    float nearest = 1e9f;
    for (auto& card : c->movingList) nearest = std::min(nearest, std::fabs(card->localPosition().x));
    EXPECT_LE(nearest, c->hGap / 2 + 0.5f) << dir;
  }
}

TEST_F(CarouselTest, IndexAndSpeedStayInRange) {
  // One card: every shift wraps onto it.
  auto* one = Make<GameList>(1, {"Piano_mi"});
  EXPECT_EQ(one->curIndex, 0);
  Settle();
  Gesture(one, 0, 1200, 90);
  Settle();
  EXPECT_EQ(one->curIndex, 0);
  // An offset far below zero wraps as well, so the lone card is found at -7.
  EXPECT_NE(one->GetWithOffset(-7), nullptr);

  // No cards: presses, releases and snaps do nothing.
  auto* none = Make<RoomList>(0, {});
  Settle();
  Gesture(none, 0, 0, 0);
  Gesture(none, 0, 700, 10);
  Settle();
  EXPECT_EQ(none->GetWithOffset(1), nullptr);
  EXPECT_EQ(none->curIndex, 0);

  // Two drag steps within one frame keep a finite speed.
  auto* c = Make<RoomList>(5, kRooms);
  Settle();
  auto down = At(0);
  c->OnPointerDown(down);
  // No frame runs between the press and the two drags, so no time passes between them and a speed
  // can't be had by plainly dividing by it.
  auto e1 = At(20);
  c->OnDrag(e1);
  auto e2 = At(40);
  c->OnDrag(e2);
  EXPECT_TRUE(std::isfinite(c->speed));
  // Fewer names than cards: a tap on an unnamed card opens nothing.
  auto* shortNames = Make<RoomList>(3, {"Office"});
  Settle();
  Gesture(shortNames, 0, 0, 0);
  Settle();
  EXPECT_TRUE(loads.empty());
}

TEST_F(CarouselTest, MiniGameTapsLoadSoundsOnlyForTheirGroups) {
  auto* c = Make<GameList>(4, {"Light_mi", "Piano_mi", "Office", "tuijian"});
  EXPECT_EQ(c->curIndex, 1);
  // Four cards make a full turn of four gaps, again ending on card 1.
  EXPECT_FLOAT_EQ(c->Move, -4 * c->hGap);
  Settle();
  Gesture(c, 0, 0, 0);
  Settle();
  // "Piano_mi" loses its ending for both the scene and the sound group, while RemoveName below
  // keeps it.
  ASSERT_EQ(loads, std::vector<std::string>{"Piano"});
  EXPECT_EQ(sounds, std::vector<std::string>{"Game/Piano"});
  EXPECT_EQ(book.StartMiniScene, "Map");
  EXPECT_EQ(book.RemoveName, "Piano_mi");
  EXPECT_EQ(book.MiniIndex, std::vector<int>{1});
  EXPECT_TRUE(book.canMiniGame);

  Gesture(c, -c->hGap * 0.8f, -c->hGap * 0.8f, 0);  // the left neighbour: "Light"
  Settle();
  EXPECT_EQ(loads.back(), "Light");
  // "Light" loads its scene but no sounds, so the count stays at the one from "Piano".
  EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(CarouselTest, EnableHookOpensTheRightPanel) {
  auto* back = engine::GameObject::Create("backRec");
  auto* games = engine::GameObject::Create("games");
  back->SetActive(false);
  games->SetActive(false);
  struct Case {
    std::string now;
    bool canMini;
    bool backShown, gamesShown;
  };
  const Case cases[] = {
      {"Restaurant", false, true, false}, {"Piano", true, false, true}, {"Piano", false, false, false}};
  for (const auto& cs : cases) {
    back->SetActive(false);
    games->SetActive(false);
    MapNav::NowScene = [cs] { return cs.now; };
    book.canMiniGame = cs.canMini;
    book.StartMiniScene = "Map";
    auto* go = engine::GameObject::CreateUI("carousel");
    // Adding the component to an inactive object holds back its enable hook until the fields are
    // filled in. SetActive(true) then runs the hook at once, with no frame needed.
    go->SetActive(false);
    auto* c = go->AddComponent<RoomList>();
    c->roomNames = kRooms;
    c->backRec = back;
    c->games = games;
    go->SetActive(true);
    EXPECT_EQ(back->activeSelf(), cs.backShown) << cs.now;
    EXPECT_EQ(games->activeSelf(), cs.gamesShown) << cs.now;
    // Both book entries are used up by the hook whichever panel it opened, even when it opened
    // neither.
    EXPECT_FALSE(book.canMiniGame);
    EXPECT_EQ(book.StartMiniScene, "");
  }
}

TEST_F(CarouselTest, ToStartServesOneSceneChange) {
  int titles = 0;
  MapNav::RebuildTitle = [&] { ++titles; };
  auto* c = Make<RoomList>(5, kRooms);
  ASSERT_EQ(completed.size(), 1u);
  ASSERT_TRUE(completed[0]);
  completed[0]("Map", "Restaurant");
  // The first scene change uses the subscription up, whatever the target. A direct call to ToStart
  // still works afterwards.
  EXPECT_FALSE(completed[0]);  // unsubscribed although not the title
  EXPECT_EQ(titles, 0);
  c->ToStart("Map", "Start");
  EXPECT_EQ(titles, 1);
}

// Home loads the title straight through the engine: the scene switch destroys the carousel
// before the loading manager announces the change, and the title must come alive all the same.
TEST_F(CarouselTest, ToStartServesHomeAfterTheCarouselIsGone) {
  int titles = 0;
  MapNav::RebuildTitle = [&] { ++titles; };
  auto* c = Make<RoomList>(5, kRooms);
  ASSERT_EQ(completed.size(), 1u);
  // The listener stays subscribed when its carousel is destroyed, so it must do its work without
  // touching the carousel.
  engine::Object::DestroyImmediate(c->gameObject());
  ASSERT_TRUE(completed[0]);
  completed[0]("Map", "Start");
  EXPECT_EQ(titles, 1);
  EXPECT_FALSE(completed[0]);
}

TEST_F(CarouselTest, MiniGamePanelButtons) {
  auto* go = engine::GameObject::CreateUI("MiniGameS");
  std::vector<engine::UI::Button*> buttons;
  for (int i = 0; i < 3; ++i) {
    auto* b = engine::GameObject::CreateUI("b" + std::to_string(i), go->transform());
    buttons.push_back(b->AddComponent<engine::UI::Button>());
  }
  // The holder is created outside the panel, so its button is not among the three that open
  // mini-games.
  auto* holder = engine::GameObject::CreateUI("tiles");
  holder->AddComponent<engine::UI::Button>();
  for (int i = 0; i < 4; ++i) engine::GameObject::CreateUI("t" + std::to_string(i), holder->transform());
  auto* panel = go->AddComponent<Rindle::View::MiniGameS>();
  panel->miniGames = {"Basketball_mi", "Office_mi", "Light"};
  panel->tuijianItem = holder->transform();
  engine::Transform* clicked = nullptr;
  MapNav::RecItemClick = [&](engine::Transform* t) { clicked = t; };
  Run(1);
  auto* rect = dynamic_cast<engine::RectTransform*>(go->transform());
  EXPECT_NEAR(rect->anchoredPosition().x, -960, 1e-4);
  EXPECT_NEAR(rect->anchoredPosition().y, 611, 1e-4);
  // Buttons and names pair up by position: the first button opens the first entry, with the "_mi"
  // ending dropped where there is one.
  for (auto* b : buttons) b->onClick.Invoke();
  EXPECT_EQ(loads, (std::vector<std::string>{"Basketball", "Office", "Light"}));
  EXPECT_EQ(sounds, std::vector<std::string>{"Game/Basketball"});
  EXPECT_FALSE(book.canMiniGame);  // no mini-game bookkeeping from this panel
  int shown = 0;
  for (int i = 0; i < 4; ++i) shown += holder->transform()->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
  // One of the four tiles is shown. The test doesn't fix which, but a click must report the child
  // that tuijianIndex points to.
  EXPECT_EQ(shown, 1);
  holder->GetComponent<engine::UI::Button>()->onClick.Invoke();
  EXPECT_EQ(clicked, holder->transform()->GetChild(panel->tuijianIndex));
}

}  // namespace map_test
