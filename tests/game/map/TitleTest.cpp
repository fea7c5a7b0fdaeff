/*
 * Runs the title controller GameStart against a hand-built scene and recorded navigation calls.
 * SetUp points MapNav's hooks at plain vectors: loads, music and view creation become strings in
 * calls, while scene listeners wait until a test raises them. BuildScene has to run before the
 * controller is constructed, because construction already binds scene objects and starts the
 * entrance. After that, Seconds advances the animations, and leaving the title and arriving
 * elsewhere are signalled separately through destroys and completes.
 */
#include "CPNS/CPNSData.h"
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Map/Map.h"
#include "Scripts/Map/MapNav.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/View/GameStart.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "game/map/MapFixture.h"

namespace map_test {

using Rindle::Map::MapNav;
using Rindle::View::GameStart;

class TitleTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    // The screen size fixes the camera's aspect, on which the bus target and the button position
    // depend.
    engine::Graphics::SetDevice(engine::Graphics::CreateDevice("null", 1920, 1080));
    engine::InstallRenderModule();
    engine::InstallAnimationModule();
    MapNav::Reset();
    MapNav::testBook = &book;
    MapNav::LoadingScene = [this](const std::string& s, bool) { calls.push_back("load " + s); };
    MapNav::LoadingFinish = [this] { calls.push_back("finish"); };
    MapNav::PlayBGM = [this](const std::string& s) { calls.push_back("bgm " + s); };
    MapNav::PauseBGM = [this] { calls.push_back("pause bgm"); };
    MapNav::StopBGM = [this] { calls.push_back("stop bgm"); };
    MapNav::CreateViewStack = [this](engine::Canvas*, const std::string& n) { calls.push_back("views " + n); };
    MapNav::HasScene = [](const std::string& s) { return s == "Restaurant"; };
    MapNav::AddOnDestroy = [this](Rindle::Map::SceneListener l) {
      destroys.push_back(std::move(l));
      return static_cast<int>(destroys.size());
    };
    MapNav::RemoveOnDestroy = [this](int id) { Drop(destroys, id); };
    MapNav::AddOnCompleted = [this](Rindle::Map::SceneListener l) {
      completes.push_back(std::move(l));
      return static_cast<int>(completes.size());
    };
    MapNav::RemoveOnCompleted = [this](int id) { Drop(completes, id); };
  }
  void TearDown() override {
    // The title goes first, while the vectors and hooks it registered with are still in place.
    title.reset();
    Rindle::Manager::DownLoadManager::Instance()->map.reset();
    MapNav::Reset();
    engine::Platform::ClearSystemLanguage();
    ToolsByTovik::MyTools::ResetIsChinese();
    MapFixture::TearDown();
  }
  static void Drop(std::vector<Rindle::Map::SceneListener>& list, int id) {
    if (id > 0 && id <= static_cast<int>(list.size())) list[static_cast<size_t>(id - 1)] = nullptr;
  }
  static void Raise(std::vector<Rindle::Map::SceneListener>& list, const std::string& l, const std::string& e) {
    auto copy = list;
    for (auto& f : copy)
      if (f) f(l, e);
  }
  int Count(const std::string& c) const { return static_cast<int>(std::count(calls.begin(), calls.end(), c)); }

  // The title scene: camera, bus, title, canvas with its play button, the target and the animals.
  void BuildScene() {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    // Parsed once and shared by the tests that build this scene. kai1 and kai3 play once for 0.5 s
    // and then complete, whereas playTimes 0 makes kai4 repeat without end.
    static auto bus = engine::ArmatureData::Parse(
        R"({"name":"bus","animations":[{"name":"kai1","duration":0.5,"playTimes":1},)"
        R"({"name":"kai3","duration":0.5,"playTimes":1},{"name":"kai4","duration":0.5,"playTimes":0}]})");
    busGo = engine::GameObject::Create("kai_che");
    busGo->AddComponent<engine::ArmatureComponent>()->SetArmatureData(bus);
    auto* k2 = engine::GameObject::Create("Kai_2");
    engine::GameObject::Create("title", k2->transform())->AddComponent<engine::SpriteRenderer>();
    auto* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* play = engine::GameObject::CreateUI("play", canvas->transform());
    play->AddComponent<engine::UI::Image>();
    play->AddComponent<engine::UI::Button>();
    // Tilted so that the entrance's turn back to 0 can be observed; the animals likewise start at
    // y -6 and have to rise.
    play->transform()->SetLocalEulerAngles({0, 0, 30});
    engine::GameObject::Create("target")->transform()->SetPosition({3, -2, 0});
    engine::GameObject::Create("Armature")->transform()->SetLocalPosition({-5, -6, 0});
    engine::GameObject::Create("k_hou1")->transform()->SetLocalPosition({5, -6, 0});
    engine::GameObject::Create("map");
  }

  MapNav::Book book;
  std::vector<std::string> calls;
  std::vector<Rindle::Map::SceneListener> destroys, completes;
  std::shared_ptr<GameStart> title;
  engine::GameObject* busGo = nullptr;
};

TEST_F(TitleTest, TitleSpriteFollowsTheLanguage) {
  struct Case {
    engine::SystemLanguage lang;
    const char* sprite;
  };
  const Case cases[] = {{engine::SystemLanguage::ChineseSimplified, "kai_8"},
                        {engine::SystemLanguage::ChineseTraditional, "kai_8"},
                        {engine::SystemLanguage::English, "kai_7"}};
  // The sprite is chosen while GameStart is constructed, so the language has to be set and
  // MyTools' answer reset before that. Each round starts from Reset, after which the device and
  // modules are installed again for the new scene.
  for (const auto& c : cases) {
    Reset();
    engine::Graphics::SetDevice(engine::Graphics::CreateDevice("null", 1920, 1080));
    engine::InstallTimingModules();
    engine::InstallRenderModule();
    engine::Platform::SetSystemLanguage(c.lang);
    ToolsByTovik::MyTools::ResetIsChinese();
    BuildScene();
    title = std::make_shared<GameStart>();
    ASSERT_TRUE(title->m_TitleSr);
    ASSERT_NE(title->m_TitleSr->sprite(), nullptr) << c.sprite;
    EXPECT_NE(title->m_TitleSr->sprite()->name().find(c.sprite), std::string::npos) << title->m_TitleSr->sprite()->name();
    // Released before the next Reset, so that the controller does not outlive the scene objects it
    // refers to.
    title.reset();
  }
}

TEST_F(TitleTest, EntranceThenPlayDrivesTheBusToTheMap) {
  BuildScene();
  title = std::make_shared<GameStart>();
  EXPECT_EQ(calls, (std::vector<std::string>{"views Start", std::string("bgm ") + GameStart::BGM}));
  EXPECT_FLOAT_EQ(title->CARLENGTH, 6);
  auto* cam = engine::Camera::main();
  // The target is the right edge of the view in world units plus the car length of 6, so the bus
  // drives on past the visible edge.
  EXPECT_NEAR(title->busTargetX(), cam->ViewportToWorldPoint({1, 0, 0}).x + 6, 1e-4);
  EXPECT_FALSE(title->cat->gameObject()->activeSelf());
  EXPECT_FALSE(title->monkey->gameObject()->activeSelf());
  EXPECT_EQ(title->m_SchoolBus->animation().lastAnimationName(), "kai1");
  Seconds(0.7f);  // grown; the animals come in
  EXPECT_TRUE(title->cat->gameObject()->activeSelf());
  Seconds(0.8f);
  EXPECT_TRUE(title->monkey->gameObject()->activeSelf());
  EXPECT_NEAR(title->cat->localPosition().y, -2.44f, 1e-3);
  EXPECT_NEAR(title->monkey->localPosition().y, -0.87f, 1e-3);
  EXPECT_NEAR(title->m_PlayBtn->transform()->localEulerAngles().z, 0, 1e-3);
  // The button sits where the target is on the screen.
  auto* btn = dynamic_cast<engine::RectTransform*>(title->m_PlayBtn->transform());
  // The target lives in the world and the button in the canvas, so the position goes from world to
  // screen pixels and from there into canvas space.
  Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(cam, title->m_Target->position());
  Vector2 local;
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
      dynamic_cast<engine::RectTransform*>(title->m_CanvasTf.get()), screen, cam, local);
  EXPECT_NEAR(btn->anchoredPosition().x, local.x, 1e-3);

  // kai1 completing moves nothing.
  float busX = busGo->transform()->position().x;
  // 1.5 s have passed, three times the length of kai1, and the bus still stands at 0.
  EXPECT_NEAR(busX, 0, 1e-5);
  // Drops the calls made by the constructor, so the checks below see just what the tap causes.
  calls.clear();
  title->m_PlayBtn->onClick.Invoke();
  title->m_PlayBtn->onClick.Invoke();  // a second tap does nothing
  EXPECT_TRUE(title->m_IsPlaying);
  EXPECT_EQ(title->m_SchoolBus->animation().lastAnimationName(), "kai3");
  // kai3 ends after 0.5 s and hands over to kai4 for the drive. Nothing is loaded until the bus
  // has reached its target, within the next 1.1 s, and the load is requested before the music is
  // paused.
  Seconds(0.6f);
  EXPECT_EQ(title->m_SchoolBus->animation().lastAnimationName(), "kai4");
  EXPECT_TRUE(calls.empty());
  Seconds(1.1f);
  EXPECT_NEAR(busGo->transform()->position().x, title->busTargetX(), 1e-3);
  EXPECT_EQ(calls, (std::vector<std::string>{"load Map", "pause bgm"}));
  Seconds(2);  // kai4 loops: nothing more
  EXPECT_EQ(Count("load Map"), 1);
}

TEST_F(TitleTest, LeavingDisposesAndArrivalBuildsTheMapHub) {
  BuildScene();
  // OnLogEvent is static and may have other subscribers, so later counts are compared with this
  // value.
  size_t before = ::CPNS::CPNSData::OnLogEvent.Count();
  title = std::make_shared<GameStart>();
  EXPECT_EQ(::CPNS::CPNSData::OnLogEvent.Count(), before + 1);  // promotion clicks reach analytics
  ASSERT_EQ(destroys.size(), 1u);
  ASSERT_EQ(completes.size(), 1u);
  // The first argument is the scene being left, the second the one entered. Leaving and arriving
  // are separate notices, and disposal happens on the first.
  Raise(destroys, "Start", "Map");
  EXPECT_TRUE(title->disposed());
  EXPECT_EQ(::CPNS::CPNSData::OnLogEvent.Count(), before);  // no longer once the title is left
  EXPECT_FALSE(destroys[0]);
  calls.clear();
  // The completion listener must survive disposal: the already disposed title is what builds the
  // map hub, and its listener is removed in the same round.
  Raise(completes, "Start", "Map");
  EXPECT_FALSE(completes[0]);
  auto& hub = Rindle::Manager::DownLoadManager::Instance()->map;
  ASSERT_TRUE(hub);
  EXPECT_EQ(hub->m_transform.get(), engine::GameObject::Find("map")->transform());
  EXPECT_EQ(Count("finish"), 1);
}

TEST_F(TitleTest, CompletionElsewhereBuildsNothing) {
  BuildScene();
  title = std::make_shared<GameStart>();
  Raise(destroys, "Logo", "Start");  // not leaving the title: stays
  EXPECT_FALSE(title->disposed());
  // The listener is used up even though the scene entered is not Map, and the hub stays unset.
  Raise(completes, "Start", "Restaurant");
  EXPECT_FALSE(completes[0]);  // one notice only
  EXPECT_FALSE(Rindle::Manager::DownLoadManager::Instance()->map);
}

}  // namespace map_test
