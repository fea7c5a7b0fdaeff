// Room units: one per room by name, bound to the shown scene, with the room's music.
#include "RoomFixture.h"

#include "Scripts/Component/Container/CommonContainer.h"
#include "Scripts/Component/Container/PointContainer.h"
#include "Scripts/Model/Unit/RoomUnits.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/time/TimingModules.h"

namespace rooms_test {
namespace {

using namespace Rindle::Unit;

// Checks the unit that belongs to each room model and what it holds while its scene is shown.
// Starting the manager creates the units, and entering a room makes its unit the current one and
// binds it to the scene's cameras, limits, light and ground. Music, coordinate conversion and
// brightness are then tested through that binding. Leaving drops the ground and the panel
// listener, but the limits and the current unit stay.
class UnitTest : public RoomTest {};

// The casts fail for a missing unit as well as for one of the wrong type. The map has no unit, and
// asking for one gives null by either route. Cloning hands back the same unit, and looking units
// up does not make one current.
TEST_F(UnitTest, EveryRoomGetsTheUnitNamedLikeIt) {
  StartManager();
  EXPECT_NE(dynamic_cast<PlayGround*>(NuboUnit::FindUnit("PlayGround")), nullptr);
  EXPECT_NE(dynamic_cast<Restaurant*>(NuboUnit::FindUnit("Restaurant")), nullptr);
  EXPECT_NE(dynamic_cast<ArtClassRoom*>(NuboUnit::FindUnit("ArtClassRoom")), nullptr);
  EXPECT_NE(dynamic_cast<MusicRoom*>(NuboUnit::FindUnit("MusicRoom")), nullptr);
  EXPECT_NE(dynamic_cast<ClassRoom*>(NuboUnit::FindUnit("ClassRoom")), nullptr);
  EXPECT_NE(dynamic_cast<Laboratory*>(NuboUnit::FindUnit("Laboratory")), nullptr);
  EXPECT_NE(dynamic_cast<OfficeRoom*>(NuboUnit::FindUnit("OfficeRoom")), nullptr);
  EXPECT_EQ(NuboUnit::FindUnit<MusicRoom>(), Room("MusicRoom")->Unit());
  EXPECT_EQ(NuboUnit::FindUnit("Map"), nullptr);
  EXPECT_EQ(NuboUnit::CreateByName("Rindle.Unit.Map", nullptr), nullptr);
  EXPECT_EQ(Room("ClassRoom")->Unit()->Clone().get(), Room("ClassRoom")->Unit());
  EXPECT_EQ(NuboUnit::CurUnit(), nullptr);
}

TEST_F(UnitTest, TheArtAndClassRoomUnitsHoldTheRealContainers) {
  StartManager();
  auto* art = NuboUnit::FindUnit<ArtClassRoom>();
  auto* classroom = NuboUnit::FindUnit<ClassRoom>();
  ASSERT_TRUE(art && classroom);
  auto* secret = engine::GameObject::Create("secret")->AddComponent<Rindle::Component::Container::PointContainer>();
  auto* box = engine::GameObject::Create("box")->AddComponent<Rindle::Component::Container::CommonContainer>();
  art->secretContainer1 = secret;
  art->secretContainer2 = secret;
  classroom->boxContainers.emplace_back(box);
  // Read back as containers: a drop target the set-ups can hand objects to.
  Rindle::Component::Container::ContainerComponent* asContainer = art->secretContainer1.get();
  // The assignment above compiles only while PointContainer derives from ContainerComponent, so
  // part of this check happens at build time.
  EXPECT_EQ(asContainer, secret);
  EXPECT_EQ(classroom->boxContainers.front().get(), box);
  // Destroyed at once and not at the end of a frame, so the handle can be tested without running
  // one.
  engine::Object::DestroyImmediate(box->gameObject());
  EXPECT_FALSE(classroom->boxContainers.front()) << "a handle, not a pointer that outlives the box";
}

TEST_F(UnitTest, MusicStartsWhenThePanelHides) {
  // Each row holds the exact call expected from the services. Restaurant goes through Play where
  // the others use PlayBGM, and null means that the room starts no music.
  struct Case {
    const char* room;
    const char* call;
  } cases[] = {{"PlayGround", "PlayBGM:0操场背景"}, {"Restaurant", "Play:0背景音乐"}, {"ArtClassRoom", "PlayBGM:bgm_0"},
               {"MusicRoom", nullptr},            {"ClassRoom", "PlayBGM:0教室背景"}, {"Laboratory", "PlayBGM:0背景"},
               {"OfficeRoom", "PlayBGM:0背景"}};
  BuildScene();
  StartManager();
  for (auto& c : cases) {
    // Cleared before entering, so music started too early, during the entry, would be collected as
    // well and break the exact match.
    services->calls.clear();
    Enter(c.room, 2);
    EXPECT_EQ(NuboUnit::CurUnit(), Room(c.room)->Unit());
    services->hideViewEvent.Invoke();
    std::vector<std::string> music;
    // A prefix test: rfind from position 0 can match only at the start, so it accepts both "Play:"
    // and "PlayBGM:" and drops all other calls.
    for (auto& call : services->calls)
      if (call.rfind("Play", 0) == 0) music.push_back(call);
    EXPECT_EQ(music, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.room;
    Leave(c.room);
    // Left rooms no longer listen.
    services->calls.clear();
    services->hideViewEvent.Invoke();
    EXPECT_TRUE(services->calls.empty()) << c.room;
  }
  // The last room stays the current unit after it is left.
  EXPECT_EQ(NuboUnit::CurUnit(), Room("OfficeRoom")->Unit());
}

TEST_F(UnitTest, LimitsAreReadAtTheFirstVisitOnly) {
  BuildScene();
  StartManager();
  Enter("ClassRoom", 2);
  NuboUnit* unit = Room("ClassRoom")->Unit();
  EXPECT_TRUE(unit->isInitialization);
  EXPECT_EQ(unit->Left().x, -20.0f);
  EXPECT_EQ(unit->Right().x, 20.0f);
  Leave("ClassRoom");
  // The marker is moved between the visits, so a second reading would give -99 instead of -20.
  engine::GameObject::Find("BackGround/MaxLeft")->transform()->SetPosition({-99, 0, 0});
  Enter("ClassRoom", 2);
  EXPECT_EQ(unit->Left().x, -20.0f);
}

TEST_F(UnitTest, TheReferenceCameraIsTheUICameraWhenThereIsOne) {
  for (bool withUI : {false, true}) {
    // The framework has already run SetUp once, so each pass first takes that world down and
    // builds a new one. The last SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
    BuildScene(withUI);
    StartManager();
    Enter("Laboratory", 2);
    NuboUnit* unit = Room("Laboratory")->Unit();
    ASSERT_NE(unit->MainCamera(), nullptr);
    EXPECT_EQ(unit->UICamera() != nullptr, withUI);
    EXPECT_EQ(unit->ReferenceCamera(), withUI ? unit->UICamera() : unit->MainCamera());
    EXPECT_NE(unit->CharacterRoot(), nullptr);
  }
}

TEST_F(UnitTest, LeavingDisposesTheGround) {
  WriteAsset("TextAsset/DefaultInfo/PlayGround.json",
             Array({Record("P_Ground", "RoomObject", 6), Record("P_Ball", "RoomObject", 0, "P_Ground")}));
  BuildScene();
  StartManager();
  Enter("PlayGround");
  NuboUnit* unit = Room("PlayGround")->Unit();
  // A second handle, independent of the unit's. It shows that the ground object is really
  // destroyed on leaving and that the unit has not merely let go of it.
  engine::Ref<BaseComponent> ground = unit->Ground;
  ASSERT_TRUE(ground);
  Leave("PlayGround");
  EXPECT_FALSE(unit->Ground);
  EXPECT_FALSE(ground);
}

}  // namespace
}  // namespace rooms_test

namespace rooms_test {
namespace {

TEST_F(UnitTest, ConversionsUseTheReferenceCamera) {
  BuildScene();
  StartManager();
  Enter("Laboratory", 2);
  SceneModel* room = Room("Laboratory");
  engine::Camera* cam = room->Unit()->MainCamera();
  engine::Vector2 world{1.5f, -2.0f};
  engine::Vector2 screen = room->WorldToScreen(world);
  engine::Vector3 expected = cam->WorldToScreenPoint({1.5f, -2.0f, 0});
  EXPECT_FLOAT_EQ(screen.x, expected.x);
  EXPECT_FLOAT_EQ(screen.y, expected.y);
  engine::Vector2 back = room->ScreenToWorld(screen);
  // The way back adds rounding from two projections, so the tolerance is wider than in the one-way
  // check.
  EXPECT_NEAR(back.x, world.x, 1e-3f);
  EXPECT_NEAR(back.y, world.y, 1e-3f);
}

TEST_F(UnitTest, BrightnessFadesTheLightOnlyAtNight) {
  // A static initialiser, so the modules are installed once per process even if the test is
  // repeated.
  static bool tweens = (engine::InstallTimingModules(), true);
  (void)tweens;
  BuildScene();
  engine::GameObject::Find("Main Camera/light")->AddComponent<engine::SpriteRenderer>();
  StartManager();
  Enter("ClassRoom", 2);
  SceneModel* room = Room("ClassRoom");
  engine::SpriteRenderer* light = room->Unit()->LightSr();
  ASSERT_NE(light, nullptr);
  // The rows build on each other. Brightness starts at 1 and the light's alpha at night is 1 minus
  // brightness: -0.25 gives 0.75 and alpha 0.25. By day another -0.25 gives 0.5, but the light
  // stays at 0. At night +0.25 gives 0.75 and alpha 0.25, and the last +0.25 gives 1 and alpha 0.
  struct Case {
    bool day;
    float num;
    float alpha;
  } cases[] = {{false, -0.25f, 0.25f}, {true, -0.25f, 0.0f}, {false, 0.25f, 0.25f}, {false, 0.25f, 0.0f}};
  for (auto& c : cases) {
    manager->skyState = c.day;
    room->ChangeBrightness(c.num);
    // The alpha is faded over time, so the frames have to run before it is read.
    engine::FrameLoop::RunFrames(20);
    EXPECT_NEAR(light->color().a, c.alpha, 1e-3f) << c.day << " " << c.num;
  }
  // The four steps add up to zero. Ending at 1 shows that the daytime step was counted although
  // the light did not show it.
  EXPECT_FLOAT_EQ(room->info.brightness, 1.0f);
}

}  // namespace
}  // namespace rooms_test
