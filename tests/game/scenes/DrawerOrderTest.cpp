// In every room the characters parked in the open drawer are drawn above the room: the room
// object drawn last of all (the highest sorting order) is put right under each drawer
// character in turn, and the character's pixels must stay what they are without that object
// (but for the rim of its pictures).
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "RoomSceneFixture.h"
#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Manager/EventManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Map/MapNav.h"
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/View/CharacterRootAdapter.h"
#include "Scripts/View/CharacterUIItem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

namespace scenes_test {
namespace {

using Rindle::Manager::LoadingManager;
using Rindle::Manager::SceneModelManager;
using Rindle::View::CharacterRootAdapter;

constexpr int kW = 320, kH = 180;

class DrawerOrderTest : public RoomSceneFixture {
 protected:
  void SetUp() override {
    RoomSceneFixture::SetUp();
    // Rooms come and go on the null device; only the frames compared are drawn for real.
    engine::Graphics::SetDevice(engine::Graphics::CreateDevice("null", kW, kH));
    engine::InputSystem::SetScreenSize(kW, kH);
    engine::PlayerPrefs::OpenInMemory();
    engine::PlayerPrefs::DeleteAll();
    engine::Application::SetPlaying(true);
    Rindle::Map::MapNav::Reset();
    Rindle::InstallGame();
    Rindle::Manager::EventManager::ShowAd() = [](std::function<void()> then) { then(); };
  }
  void TearDown() override {
    Rindle::Manager::EventManager::ShowAd() = nullptr;
    Rindle::Manager::DownLoadManager::Instance()->map.reset();
    Rindle::Map::MapNav::Reset();
    engine::Application::SetPlaying(false);
    RoomSceneFixture::TearDown();
  }
  static std::vector<engine::Color32> Frame() {
    Run(1);
    return engine::Graphics::device().screenPixels();
  }
  // The screen pixels (bottom-up rows) under an interface rectangle.
  static engine::RectInt ScreenRect(engine::Transform* t) {
    auto* rt = dynamic_cast<engine::RectTransform*>(t);
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& w : c) {
      engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(w);
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    int ix0 = std::max(0, static_cast<int>(x0)), iy0 = std::max(0, static_cast<int>(y0));
    int ix1 = std::min(kW, static_cast<int>(x1)), iy1 = std::min(kH, static_cast<int>(y1));
    return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
  }
};

TEST_F(DrawerOrderTest, DrawerCharactersAreDrawnAboveEveryRoomObjectInEveryRoom) {
  StartOnMap();

  for (const std::string& room : Rooms()) {
    SCOPED_TRACE(room);
    EnterRoom(room);
    ASSERT_EQ(Active(), room);
    Run(2);
    Rindle::Model::SceneModel* model = SceneModelManager::Instance()->GetSceneModel(room);
    ASSERT_NE(model, nullptr);
    CharacterRootAdapter* drawer = CharacterRootAdapter::Current();
    ASSERT_NE(drawer, nullptr);
    drawer->OpenScroll();
    Seconds(1.0f);  // slid up, characters home

    // The room object drawn last: the highest sorting order among the room's pictures.
    engine::SpriteRenderer* top = nullptr;
    for (const auto& [id, ref] : model->allComponets) {
      if (!ref || dynamic_cast<Rindle::Component::Character::CharacterComponent*>(ref.get())) continue;
      for (auto* r : ref->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>())
        if (r->ShouldDraw() && (!top || r->sortingOrder() > top->sortingOrder())) top = r;
    }
    ASSERT_NE(top, nullptr) << "the room has no pictures";
    engine::Transform* topTf = top->transform();
    const engine::Vector3 topHome = topTf->position();

    // Grown so that it lies under the whole drawer wherever it is put. Time stands still while
    // the frames are compared, so that no animation moves a character between them.
    const engine::Vector3 topScale = topTf->localScale();
    struct TimeStill {
      TimeStill() { engine::Time::SetTimeScale(0); }
      ~TimeStill() { engine::Time::SetTimeScale(1); }
    };
    std::optional<TimeStill> still(std::in_place);
    struct Drawn {
      Drawn() { engine::Graphics::SetDevice(engine::Graphics::CreateDevice("software", kW, kH)); }
      ~Drawn() { engine::Graphics::SetDevice(engine::Graphics::CreateDevice("null", kW, kH)); }
    };
    std::optional<Drawn> drawn(std::in_place);
    int checked = 0;
    for (const auto& slot : drawer->characterItems) {
      auto* character = slot ? slot->Character() : nullptr;
      if (!character) continue;
      const engine::RectInt area = ScreenRect(slot->transform());
      if (area.width <= 0 || area.height <= 0) continue;
      engine::GameObject* kid = character->gameObject();
      top->SetEnabled(false);
      kid->SetActive(false);
      const auto nothing = Frame();
      kid->SetActive(true);
      const auto alone = Frame();
      top->SetEnabled(true);
      engine::Vector3 centre = engine::Camera::main()->ScreenToWorldPoint(
          {area.x + area.width / 2.0f, area.y + area.height / 2.0f, 10});
      topTf->SetPosition({centre.x, centre.y, topHome.z});
      topTf->SetLocalScale(topScale * 20.0f);
      const auto under = Frame();
      topTf->SetLocalScale(topScale);
      topTf->SetPosition(topHome);
      // The character's own pixels: those it changes. None of them may change with the object.
      int own = 0, covered = 0;
      for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
          const size_t i = static_cast<size_t>(y) * kW + static_cast<size_t>(x);
          if (alone[i] == nothing[i]) continue;
          ++own;
          if (!(under[i] == alone[i])) ++covered;
        }
      EXPECT_GT(own, 20) << kid->name() << " draws nothing in its slot";
      // Only the rim of its pictures, where the texture's filtering lets some of what lies
      // behind show through, may change; a character under the object changes everywhere.
      EXPECT_LT(covered * 20, own) << kid->name() << " is covered by " << top->gameObject()->name() << " (order "
                            << top->sortingOrder() << ") in " << covered << " of its " << own << " pixels";
      ++checked;
    }
    drawn.reset();
    still.reset();
    EXPECT_GT(checked, 0) << "no character in the drawer to look at";

    engine::GameObject::Find("Canvas/Back")->GetComponent<engine::UI::Button>()->onClick.Invoke();
    RunUntil([] { return Active() == "Map"; });
    RunUntil([] { return LoadingManager::Instance()->CurLoadState() == LoadingManager::LoadState::None; }, 300);
    Run(2);
  }
}

}  // namespace
}  // namespace scenes_test
