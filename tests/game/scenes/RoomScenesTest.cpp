// Each shipped room scene loads cleanly and holds what its room unit, room camera and drawer
// look for; the unit binds to it, the room pans within its limits, and its music is in the
// room's sound table.
#include <algorithm>
#include <memory>

#include "RoomSceneFixture.h"
#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Data/SoundData.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Model/Unit/NuboUnit.h"
#include "Scripts/View/BGContrl.h"
#include "Scripts/View/CharacterRootAdapter.h"
#include "Scripts/View/MovingCam.h"
#include "Scripts/View/NuboScrollRect.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/math/Bounds.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"

namespace scenes_test {
namespace {

using Rindle::Model::SceneModel;
using Rindle::View::CharacterRootAdapter;
using Rindle::View::MovingCam;

// The music calls a unit makes, and nothing else of the neighbours.
class MusicServices : public Rindle::Seam::RoomServices {
 public:
  void PlayBGM(const std::string& name) override { music.push_back(name); }
  void Play(const std::string& name) override { music.push_back(name); }
  std::vector<std::string> music;
};

class RoomScenesTest : public RoomSceneFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    RoomSceneFixture::SetUp();
    services = std::make_shared<MusicServices>();
    Rindle::Seam::RoomServices::Install(services);
    Rindle::Manager::TouchManager::SetTouchSource(nullptr);
  }
  void TearDown() override {
    Rindle::Component::BaseComponent::CurrentSceneModel = nullptr;
    s_room = nullptr;
    RoomSceneFixture::TearDown();
    room.reset();
    Rindle::Seam::RoomServices::Install(nullptr);
    Rindle::Seam::RoomServices::ResetQueue();
  }

  // Loads the scene and makes its room model the shown one.
  void Enter(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    Run(1);
    ASSERT_EQ(Active(), name);
    room = std::make_unique<SceneModel>(name);
    s_room = room.get();
    Rindle::Component::BaseComponent::CurrentSceneModel = [] { return s_room; };
    ASSERT_NE(room->Unit(), nullptr);
    room->Unit()->Init();
    Run(15);  // first frames; the drawer hides its empty slots after 0.1 s
  }
  static float CamX() { return engine::Camera::main()->transform()->position().x; }
  // World x of the view's left and right edges.
  static std::pair<float, float> ViewEdges() {
    engine::Camera* cam = engine::Camera::main();
    return {cam->ViewportToWorldPoint({0, 0, 0}).x, cam->ViewportToWorldPoint({1, 1, 0}).x};
  }

  std::shared_ptr<MusicServices> services;
  std::unique_ptr<SceneModel> room;
  static inline SceneModel* s_room = nullptr;
};

TEST_P(RoomScenesTest, SceneHoldsWhatTheRoomLooksFor) {
  const std::string name = GetParam();
  Enter(name);
  Rindle::Unit::NuboUnit* unit = room->Unit();

  // Cameras: the room camera pans the main camera; the interface camera stays and draws nothing.
  ASSERT_NE(unit->MainCamera(), nullptr);
  EXPECT_EQ(unit->MainCamera(), engine::Camera::main());
  auto* moving = unit->MainCamera()->GetComponent<MovingCam>();
  ASSERT_NE(moving, nullptr);
  EXPECT_EQ(unit->MovingCam(), moving);
  ASSERT_NE(unit->UICamera(), nullptr);
  EXPECT_NE(unit->UICamera(), unit->MainCamera());
  EXPECT_EQ(unit->UICamera()->cullingMask(), 0);
  EXPECT_EQ(unit->ReferenceCamera(), unit->UICamera());

  // Limits: read once, the room wider than the view, the camera told them.
  ASSERT_TRUE(unit->isInitialization);
  auto [viewLeft, viewRight] = ViewEdges();
  EXPECT_LT(unit->Left().x, viewLeft - 1) << "the room must be wider than one screen";
  EXPECT_GT(unit->Right().x, viewRight + 1);
  EXPECT_FLOAT_EQ(moving->maxLeft.x, unit->Left().x);
  EXPECT_FLOAT_EQ(moving->maxRight.x, unit->Right().x);

  // The night overlay covers the view and is clear by day.
  engine::SpriteRenderer* light = unit->LightSr();
  ASSERT_NE(light, nullptr);
  EXPECT_FLOAT_EQ(light->color().a, 0);
  engine::Bounds lb = light->bounds();
  EXPECT_LE(lb.min().x, viewLeft);
  EXPECT_GE(lb.max().x, viewRight);

  // The canvas, its Back button inside the screen, the drawer with its parts.
  ASSERT_NE(unit->Canvas(), nullptr);
  engine::GameObject* back = engine::GameObject::Find("Canvas/Back");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->GetComponent<engine::UI::Button>(), nullptr);
  engine::Vector3 backScreen = unit->MainCamera()->WorldToScreenPoint(back->transform()->position());
  EXPECT_GT(backScreen.x, 0);
  EXPECT_LT(backScreen.x, 1920);
  EXPECT_GT(backScreen.y, 0);
  EXPECT_LT(backScreen.y, 1080);
  ASSERT_NE(unit->CharacterRoot(), nullptr);
  auto* drawer = unit->CharacterRoot()->GetComponent<CharacterRootAdapter>();
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(CharacterRootAdapter::Current(), drawer);
  EXPECT_NE(drawer->Content(), nullptr);
  EXPECT_TRUE(drawer->bg);
  EXPECT_TRUE(drawer->openBtn);
  EXPECT_TRUE(drawer->closeBtn);
  ASSERT_TRUE(drawer->nuboScrollRect);
  EXPECT_EQ(drawer->nuboScrollRect->content(), drawer->Content());
  EXPECT_EQ(drawer->characterItems.size(), 21u);

  // Background groups: every layer found and its start recorded.
  auto* bg = engine::GameObject::Find("BackGround")->GetComponent<Rindle::View::BGContrl>();
  ASSERT_NE(bg, nullptr);
  ASSERT_FALSE(bg->bgUnits.empty());
  for (auto& group : bg->bgUnits) {
    EXPECT_EQ(group.allBGPoses.size(), group.allBG.size());
    for (auto& layer : group.allBG) EXPECT_TRUE(layer);
  }

  for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST_P(RoomScenesTest, ADragPansTheRoomAndItSpringsBackInsideItsLimits) {
  Enter(GetParam());
  Rindle::Unit::NuboUnit* unit = room->Unit();
  const float startX = CamX();
  Drag({1400, 540}, {1000, 540});
  EXPECT_GT(CamX(), startX + 2) << "a finger moving left shows more of the right";
  // Far past the right edge: the view overshoots by less than the tolerance, then springs back.
  for (int i = 0; i < 4; ++i) Drag({1800, 540}, {100, 540});
  auto* moving = unit->MainCamera()->GetComponent<MovingCam>();
  EXPECT_LE(ViewEdges().second, unit->Right().x + moving->toleranceValue);
  Seconds(4);
  EXPECT_NEAR(ViewEdges().second, unit->Right().x, 0.05f);
  // And all the way back to the left edge.
  for (int i = 0; i < 5; ++i) Drag({100, 540}, {1800, 540});
  Seconds(4);
  EXPECT_NEAR(ViewEdges().first, unit->Left().x, 0.05f);
}

TEST_P(RoomScenesTest, TheMusicTheUnitAsksForIsInTheRoomsSoundTable) {
  const std::string name = GetParam();
  Enter(name);
  services->hideViewEvent.Invoke();  // the loading panel hides
  auto table = SoundData::Load("Data/SoundData/" + name + "Data");
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(table->infos.empty());
  for (const auto& info : table->infos)
    EXPECT_NE(engine::Resources::Load<engine::AudioClip>(info.abPath), nullptr) << info.abPath;
  if (name == "MusicRoom") {
    EXPECT_TRUE(services->music.empty()) << "the music room has no background music";
    return;
  }
  ASSERT_EQ(services->music.size(), 1u);
  EXPECT_TRUE(std::any_of(table->infos.begin(), table->infos.end(),
                          [&](const auto& info) { return info.name == services->music[0]; }))
      << services->music[0];
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomScenesTest, ::testing::ValuesIn(Rooms()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace scenes_test
