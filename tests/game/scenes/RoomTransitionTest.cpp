// Entering every room from the town map through the loading manager, as a tap on a map spot
// does, and leaving through its Back button: each room builds from its shipped records, gets
// its view stack, and Back returns to the map after the ad step, with the room saved.
#include <functional>
#include <set>

#include "RoomSceneFixture.h"
#include "Scripts/Manager/EventManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Manager/UIContrl.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Model/Unit/NuboUnit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UI.h"

namespace scenes_test {
namespace {

using Rindle::Manager::EventManager;
using Rindle::Manager::LoadingManager;
using Rindle::Manager::SceneModelManager;
using Rindle::Model::JObject;

class RoomTransitionTest : public RoomSceneFixture {
 protected:
  RoomTransitionTest() : RoomSceneFixture({.playing = true}) {}
  void SetUp() override {
    RoomSceneFixture::SetUp();
    Rindle::InstallGame();
    EventManager::ShowAd() = [this](std::function<void()> then) {
      ++adsAsked;
      then();
    };
  }
  // The ids of the room's shipped records.
  static std::set<std::string> ShippedIds(const std::string& room) {
    auto text = engine::Resources::Load<engine::TextAsset>("TextAsset/DefaultInfo/" + room);
    std::set<std::string> ids;
    if (!text) return ids;
    for (const JObject& r : JObject::parse(text->text()))
      if (r.is_object() && r.contains("instanceId")) ids.insert(r["instanceId"].get<std::string>());
    return ids;
  }

  int adsAsked = 0;
};

TEST_F(RoomTransitionTest, EveryRoomOpensFromTheMapAndItsBackButtonReturnsThere) {
  StartOnMap();
  auto* lm = LoadingManager::Instance();
  SceneModelManager* rooms = SceneModelManager::Instance();
  // What listens to the transitions while the map is shown; a room visit leaves nothing behind.
  const int onMap[] = {lm->onSave.Count(), lm->onDestroy.Count(), lm->onCompleted.Count()};

  for (const std::string& room : Rooms()) {
    SCOPED_TRACE(room);
    const int adsBefore = adsAsked;
    EnterRoom(room);
    ASSERT_EQ(Active(), room);
    ASSERT_EQ(lm->CurLoadState(), LoadingManager::LoadState::None) << "the room's loading never finished";
    Run(2);  // the panel hides

    Rindle::Model::SceneModel* model = rooms->GetSceneModel(room);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(rooms->ActiveSceneModel(), model);
    Rindle::Unit::NuboUnit* unit = model->Unit();
    EXPECT_EQ(Rindle::Unit::NuboUnit::CurUnit(), unit);
    EXPECT_TRUE(unit->isInitialization);
    EXPECT_LT(unit->Left().x, unit->Right().x);
    EXPECT_NE(unit->MovingCam(), nullptr);
    EXPECT_NE(unit->CharacterRoot(), nullptr);
    // Built from the shipped records: every record is held, and every record whose template
    // ships has its live object.
    const std::set<std::string> shipped = ShippedIds(room);
    EXPECT_FALSE(shipped.empty());
    for (const std::string& id : shipped) {
      EXPECT_TRUE(model->allJObjectDatas.ContainsKey(id)) << id;
      const JObject& record = *model->allJObjectDatas.TryGet(id);
      if (engine::Resources::Load<engine::GameObject>("Prefabs/" + record.value("abPath", std::string())))
        EXPECT_TRUE(model->allComponets.ContainsKey(id)) << id;
    }
    // The room's set-up gave the scene its view stack.
    auto ui = std::dynamic_pointer_cast<Rindle::Manager::UIContrl>(Rindle::Manager::GameManager::Instance()->UIContrl());
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->name, room);

    engine::GameObject* back = engine::GameObject::Find("Canvas/Back");
    ASSERT_NE(back, nullptr);
    back->GetComponent<engine::UI::Button>()->onClick.Invoke();
    EXPECT_EQ(adsAsked, adsBefore + 1) << "Back asks the ads first";
    RunUntil([] { return Active() == "Map"; });
    ASSERT_EQ(Active(), "Map");
    EXPECT_EQ(lm->NowScene(), "Map");
    EXPECT_EQ(lm->LastScene(), room);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(room + "info")) << "leaving saves the room";
    RunUntil([lm] { return lm->CurLoadState() == LoadingManager::LoadState::None; }, 300);
    Run(2);  // the panel hides before the next tap
    EXPECT_EQ(lm->onSave.Count(), onMap[0]);
    EXPECT_EQ(lm->onDestroy.Count(), onMap[1]);
    EXPECT_EQ(lm->onCompleted.Count(), onMap[2]);
  }
}

}  // namespace
}  // namespace scenes_test
