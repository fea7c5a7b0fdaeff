// The shipped map scene laid out on the screens the game is played on: with the room carousel
// open its Close and Home buttons and the reset button are the top-most thing under their
// centres, and the mini-game panel covers the room carousel; once it is
// closed, every room spot lies on the screen with no interface over it, and a finger's tap on
// it asks for that spot's own room.
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Map/Map.h"
#include "Scripts/Map/MapNav.h"
#include "Scripts/View/ItemCarousel.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/UI.h"
#include "game/map/MapFixture.h"

namespace map_test {

using Rindle::Map::MapNav;

struct ScreenSize {
  int width, height;
};
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

const char* const kRooms[] = {"Restaurant", "PlayGround", "ArtClassRoom", "MusicRoom",
                              "ClassRoom",  "Laboratory", "OfficeRoom"};

class MapLayoutTest : public MapFixture, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  MapLayoutTest() : MapFixture(kScenes) {}
  void SetUp() override {
    MapFixture::SetUp();
    const ScreenSize s = GetParam();
    engine::Graphics::SetDevice(engine::Graphics::CreateDevice("null", s.width, s.height));
    engine::InputSystem::Reset();
    engine::InputSystem::SetScreenSize(s.width, s.height);
    engine::InputSystem::SetTouchSupported(true);
    MapNav::Reset();
    MapNav::testBook = &book;
    MapNav::LoadingScene = [this](const std::string& scene, bool) { loads.push_back(scene); };
    MapNav::LoadingFinish = [] {};
    MapNav::PlayBGM = [](const std::string&) {};
    MapNav::StopBGM = [] {};
    MapNav::PauseBGM = [] {};
    MapNav::NowScene = [] { return std::string("Start"); };
    MapNav::CreateViewStack = [](engine::Canvas*, const std::string&) {};
    MapNav::TranslatedIntoCN = [](const std::string& s) { return s; };
    MapNav::AddOnDestroy = [](Rindle::Map::SceneListener) { return 0; };
    MapNav::AddOnCompleted = [](Rindle::Map::SceneListener) { return 0; };
    MapNav::RemoveOnDestroy = [](int) {};
    MapNav::RemoveOnCompleted = [](int) {};
    engine::SceneManager::LoadScene("Map");
    Run(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "Map");
    hub = std::make_unique<Rindle::Map::Map>(engine::GameObject::Find("map")->transform());
    Run(60);  // the entry spin
  }
  void TearDown() override {
    hub.reset();
    MapNav::Reset();
    engine::InputSystem::Reset();
    MapFixture::TearDown();
  }

  static bool OnScreen(Vector2 p) {
    const ScreenSize s = GetParam();
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(s.width) && p.y < static_cast<float>(s.height);
  }
  // The centre of an interface object on the screen.
  static Vector2 UICentre(const std::string& path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    EXPECT_NE(go, nullptr) << path;
    if (!go) return {-1, -1};
    auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    Vector3 mid = (corners[0] + corners[2]) * 0.5f;
    Vector3 p = engine::Camera::main()->WorldToScreenPoint(mid);
    return {p.x, p.y};
  }
  static Vector2 SpotCentre(const std::string& room) {
    engine::GameObject* go = engine::GameObject::Find("map/" + room + "_mi");
    EXPECT_NE(go, nullptr) << room;
    if (!go) return {-1, -1};
    Vector3 p = engine::Camera::main()->WorldToScreenPoint(go->transform()->position());
    return {p.x, p.y};
  }
  // The interface object that takes a press at `p`, or "" when none does.
  static std::string TopUI(Vector2 p) {
    auto hits = engine::EventSystem::RaycastAll(p);
    return hits.empty() || !hits.front().gameObject ? std::string() : hits.front().gameObject->name();
  }
  // True when the press at `p` goes to `path` or to something inside it.
  static bool TakenBy(Vector2 p, const std::string& path) {
    auto hits = engine::EventSystem::RaycastAll(p);
    engine::GameObject* target = engine::GameObject::Find(path);
    if (hits.empty() || !hits.front().gameObject || !target) return false;
    for (engine::Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
      if (t == target->transform()) return true;
    return false;
  }
  static void Tap(Vector2 p) {
    engine::InputSystem::InjectTouchDown(0, p);
    Run(1);
    engine::InputSystem::InjectTouchUp(0, p);
    Run(3);
  }

  MapNav::Book book;
  std::vector<std::string> loads;
  std::unique_ptr<Rindle::Map::Map> hub;
};

TEST_P(MapLayoutTest, CloseAndHomeAreReachableAndTheClosedCarouselLeavesEveryRoomSpotTappable) {
  // The reset button too: the room carousel's neighbour cards reach into its corner.
  for (const char* button : {"Canvas/RoomPanel/Close", "Canvas/RoomPanel/Home", "Canvas/Recover"}) {
    Vector2 p = UICentre(button);
    EXPECT_TRUE(OnScreen(p)) << button << " at " << p.x << "," << p.y;
    EXPECT_TRUE(TakenBy(p, button)) << button << " is covered by " << TopUI(p);
  }

  engine::GameObject* panel = engine::GameObject::Find("Canvas/RoomPanel");
  ASSERT_NE(panel, nullptr);
  Tap(UICentre("Canvas/RoomPanel/Close"));
  ASSERT_FALSE(panel->activeInHierarchy()) << "Close did not close";

  for (const char* room : kRooms) {
    Vector2 p = SpotCentre(room);
    EXPECT_TRUE(OnScreen(p)) << room << " at " << p.x << "," << p.y;
    EXPECT_EQ(TopUI(p), "") << room << " lies under the interface";
    loads.clear();
    Tap(p);
    EXPECT_EQ(loads, std::vector<std::string>{room}) << "a tap on " << room;
  }
  EXPECT_TRUE(engine::GameObject::Find("Canvas/Recover")) << "the reset button went away";
}

// The mini-game panel opens over the room carousel: its own buttons are on top, and the room
// cards below it neither show through as buttons nor take a press.
TEST_P(MapLayoutTest, TheMiniGamePanelCoversTheRoomCarousel) {
  engine::GameObject* canvas = engine::GameObject::Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  engine::Transform* panel = canvas->transform()->Find("GamesPanel");  // inactive until asked for
  ASSERT_NE(panel, nullptr);
  engine::GameObject* games = panel->gameObject();
  games->SetActive(true);
  Run(60);  // its entry spin
  for (const char* button : {"Canvas/GamesPanel/Close", "Canvas/GamesPanel/Home"}) {
    Vector2 p = UICentre(button);
    EXPECT_TRUE(OnScreen(p)) << button << " at " << p.x << "," << p.y;
    EXPECT_TRUE(TakenBy(p, button)) << button << " is covered by " << TopUI(p);
  }
  for (const char* card : {"Canvas/RoomPanel/RoomList/item0", "Canvas/RoomPanel/RoomList/item1",
                           "Canvas/RoomPanel/RoomList/item2", "Canvas/Recover"}) {
    Vector2 p = UICentre(card);
    if (!OnScreen(p)) continue;
    EXPECT_TRUE(TakenBy(p, "Canvas/GamesPanel")) << card << " takes a press through the panel: " << TopUI(p);
  }
  loads.clear();
  Tap(UICentre("Canvas/GamesPanel/Close"));
  EXPECT_FALSE(games->activeInHierarchy()) << "Close did not close the mini-game panel";
  EXPECT_TRUE(loads.empty());
}

// A finger that goes down between two cards still swipes the ring.
TEST_P(MapLayoutTest, ASwipeStartingBetweenTwoCardsTurnsTheRing) {
  auto* list = engine::GameObject::Find("Canvas/RoomPanel/RoomList");
  ASSERT_NE(list, nullptr);
  auto* carousel = list->GetComponent<Rindle::View::ItemCarousel>();
  ASSERT_NE(carousel, nullptr);
  const ScreenSize s = GetParam();
  const float y = UICentre("Canvas/RoomPanel/RoomList/item1").y;
  std::optional<float> gap;
  for (float x = static_cast<float>(s.width) * 0.55f; x < static_cast<float>(s.width) && !gap; x += 1.0f)
    if (const std::string top = TopUI({x, y}); top.empty() || top == "RoomList") gap = x;
  // On a square screen the middle card fills the width: nothing lies between.
  if (!gap) gap = static_cast<float>(s.width) * 0.9f;
  const int before = carousel->curIndex;
  const float dx = static_cast<float>(s.width) * 0.5f;
  engine::InputSystem::InjectTouchDown(0, {*gap, y});
  Run(1);
  for (int i = 1; i <= 20; ++i) {
    engine::InputSystem::InjectTouchMove(0, {*gap - dx * static_cast<float>(i) / 20.0f, y});
    Run(1);
  }
  engine::InputSystem::InjectTouchUp(0, {*gap - dx, y});
  Run(120);
  EXPECT_NE(carousel->curIndex, before) << "pressed at x " << *gap;
  EXPECT_TRUE(loads.empty()) << "a swipe opens nothing";
}

INSTANTIATE_TEST_SUITE_P(Screens, MapLayoutTest,
                         ::testing::Values(ScreenSize{1920, 1080}, ScreenSize{1280, 720}, ScreenSize{1000, 1000},
                                           ScreenSize{2400, 1080}));

}  // namespace map_test
