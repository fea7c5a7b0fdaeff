/*
 * Sets up the town map from its scene objects and takes it down again. The constructor wires the
 * room buttons and the hold-to-reset button, builds the roads before the walkers that use them,
 * and reports loading as finished near its end. From then on, input callbacks and a coroutine
 * drive it. Callbacks that may outlast the hub hold a weak reference to m_alive and do nothing
 * once Dispose has released it.
 */
#include "Scripts/Map/Map.h"

#include <algorithm>

#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/FirbaseManager.h"
#include "Scripts/Map/MapNav.h"
#include "Scripts/Tools/Expand/OtherExpand.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/UI.h"

namespace Rindle::Map {

using engine::GameObject;
using engine::Transform;
using ToolsByTovik::IEnumeratorCenter;

Map::Map(Transform* map) {
  m_transform = map;
  // 1. the lists are members, empty on construction.

  // 2. the scene's view stack
  if (GameObject* canvasObject = GameObject::Find("Canvas")) {
    if (auto* canvas = canvasObject->GetComponent<engine::Canvas>()) MapNav::ViewStack(canvas, "Map");
  }
  // 3.
  ::OtherExpand::FitCamera(engine::Camera::main());
  // 4.
  MapNav::Bgm(BGM);

  // Without a map the view stack, music and leave listener are still set up; just the parts read
  // from its children are skipped.
  if (map) {
    // 5. room spots
    for (int i = 0; i < map->childCount(); ++i) {
      Transform* child = map->GetChild(i);
      const std::string& name = child->gameObject()->name();
      if (name.find("_mi") == std::string::npos) continue;
      auto button = View::UIButton::Creator(child);
      // Worked out once here and copied into the callback, which then no longer needs the child or
      // its name.
      std::string scene = SceneOfEntry(name);
      std::weak_ptr<bool> alive = m_alive;
      button->onClick->AddListener(Rindle::NuboAction<>([this, alive, scene] {
        if (!alive.expired()) RoomAction(scene);
      }));
      buttons.push_back(std::move(button));
    }
  }

  // 6. the hold-to-reset button
  if (GameObject* recover = GameObject::Find("Canvas/Recover")) {
    // Either component may be missing: SetBar checks for the progress bar, and without the trigger
    // no hold can start.
    m_ReCover = recover->GetComponent<PointerEventTrigger>();
    progressBar = recover->GetComponent<View::UIProgressBar>();
    if (m_ReCover) {
      std::weak_ptr<bool> alive = m_alive;
      m_ReCover->pointerDown.push_back([this, alive](engine::PointerEventData& e) {
        if (!alive.expired()) ReCover(e);
      });
      m_ReCover->pointerUp.push_back([this, alive](engine::PointerEventData& e) {
        if (!alive.expired()) Leave(e);
      });
    }
  }

  if (map) {
    // 7. roads
    Transform* horizontal = map->Find("roads/horizontal");
    Transform* vertical = map->Find("roads/vertical");
    if (horizontal)
      for (int i = 0; i < horizontal->childCount(); ++i)
        m_roads.push_back(std::make_unique<LineArea>(horizontal->GetChild(i), LineArea::LineType::Horizontal, i));
    if (vertical)
      for (int i = 0; i < vertical->childCount(); ++i)
        m_roads.push_back(std::make_unique<LineArea>(vertical->GetChild(i), LineArea::LineType::Vertical, i));
    // Needs a loop of its own after both kinds are built, because a road finds its crossings among
    // those already registered.
    for (LineArea* area : std::vector<LineArea*>(LineArea::AllAreas)) area->GetContacts();

    // 8. road walkers
    auto at = [](const std::vector<LineArea*>& list, size_t i) -> LineArea* { return i < list.size() ? list[i] : nullptr; };
    if (Transform* npcs = map->Find("npcs")) {
      for (int i = 0; i < npcs->childCount(); ++i) {
        Transform* child = npcs->GetChild(i);
        std::string name = child->gameObject()->name();
        auto npc = std::make_unique<Npc>(child, name);
        LineArea* road = nullptr;
        // Later matches override earlier ones. The first three look for a part of the name, the
        // last two need the whole name. A road that does not exist comes back from at() as null.
        if (name.find("lu") != std::string::npos) road = at(LineArea::Verticals, 0);
        if (name.find("bianfu") != std::string::npos) road = at(LineArea::Horizontals, 0);
        if (name.find("mao") != std::string::npos) road = at(LineArea::Verticals, 0);
        if (name == "yang") road = at(LineArea::Verticals, 1);
        if (name == "shizi") road = at(LineArea::Verticals, 0);
        npc->curArea = road;
        // A walker without a road stands still but is kept in m_npcs, so that Dispose reaches it.
        if (road) npc->Walk();
        m_npcs.push_back(std::move(npc));
      }
    }

    // 9. back-and-forth walkers
    Transform* fixed = map->Find("fixednpcs");
    Transform* ends = map->Find("fnpc_endpoint");
    if (fixed) {
      for (int i = 0; i < fixed->childCount(); ++i) {
        Transform* child = fixed->GetChild(i);
        // The far point is matched by name: a walker "a" looks for the child "aend".
        Transform* end = ends ? ends->Find(child->gameObject()->name() + "end") : nullptr;
        if (!end) {
          // Without its far point the walker has nowhere to go; it stands as authored.
          NuboConsole::LogError("fnpc_endpoint/" + child->gameObject()->name() + "end");
          continue;
        }
        // The marker's local position is used in the walker's parent space, so fixednpcs and
        // fnpc_endpoint must share the same placement for the walker to reach it.
        auto npc = std::make_unique<FiedxNpc>(child, end->localPosition());
        npc->Walk();
        m_fnpcs.push_back(std::move(npc));
      }
    }
  }

  // 10.
  std::weak_ptr<bool> alive = m_alive;
  // The returned handle is kept because Dispose needs it to unsubscribe.
  m_destroyListener = MapNav::OnDestroy([this, alive](const std::string& left, const std::string& entered) {
    if (!alive.expired()) Destroy(left, entered);
  });

  // 11. the map camera: the first child of the main camera object
  if (GameObject* main = GameObject::FindWithTag("MainCamera")) {
    if (main->transform()->childCount() > 0)
      mapCam = main->transform()->GetChild(0)->GetComponent<engine::Camera>();
  }
  // Walkers lower on the screen draw in front of those above them.
  if (mapCam) {
    mapCam->SetTransparencySortMode(engine::TransparencySortMode::CustomAxis);
    mapCam->SetTransparencySortAxis({0, 1, 0});
  }
  // 12.
  LoadingFinish();
  // 13.
  if (mapCam) ::OtherExpand::FitCamera(mapCam.get());
}

Map::~Map() { Dispose(); }

void Map::LoadingFinish() { MapNav::Finish(); }

void Map::RoomAction(const std::string& scene) {
  Rindle::Manager::FirbaseManager::Instance()->LogEvent(MapNav::CN(scene), true);
  MapNav::Load(scene, false);
  MapNav::StopBgm();
}

void Map::SetBar(float v) {
  if (progressBar) progressBar->SetValue(v);
}

void Map::ReCover(engine::PointerEventData& eventData) {
  (void)eventData;
  // The flag is set only while the reset spin plays, so a new hold cannot start during it.
  if (isReCovering || disposedValue) return;
  ieReCover = IEnumeratorCenter::StartCoroutineTask(IEReCover());
}

engine::Coroutine Map::IEReCover() {
  // A local copy, since the coroutine may resume after the hub has gone, when reading a member
  // would no longer be valid. It is checked after each wait, before members are used.
  std::weak_ptr<bool> alive = m_alive;
  float timer = 0;
  NuboConsole::Log(std::string("进来了！") + "True");
  while (true) {
    if (alive.expired()) co_return;
    // Counts up to a hold of one second. With frames of 0.25 s the bar shows 0.25, 0.5, 0.75 and
    // 1, and the fourth pass leaves the loop. The bar is set before the test so that it is seen
    // full.
    timer += engine::Time::deltaTime();
    SetBar(timer);
    if (timer >= 1) break;
    co_await engine::NextFrame{};
  }
  if (alive.expired()) co_return;
  isReCovering = true;
  if (m_ReCover) {
    // The spin runs on its own while the lines below go ahead, so MapNav::Clean does not wait for
    // it. Its completion allows the next hold.
    m_spin = engine::DORotate(m_ReCover->transform(), engine::Vector3(0, 0, 360), 0.5f, engine::RotateMode::FastBeyond360)
                 .OnComplete([this, alive] {
                   if (!alive.expired()) isReCovering = false;
                 });
  } else {
    // No spin means no completion callback, so the flag is cleared here; otherwise later holds
    // would be refused.
    isReCovering = false;
  }
  MapNav::Clean();
  SetBar(0);
}

void Map::Leave(engine::PointerEventData& eventData) {
  (void)eventData;
  // Letting go before the second is up ends the hold without a reset. A spin already started is
  // left to finish.
  IEnumeratorCenter::StopCoroutineTask(ieReCover);
  SetBar(0);
}

void Map::Destroy(const std::string& left, const std::string& entered) {
  (void)left;
  (void)entered;
  Dispose();
}

void Map::Dispose(bool disposing) {
  if (disposedValue) return;
  if (disposing) {
    MapNav::OffDestroy(m_destroyListener);
    m_destroyListener = 0;
    // Walkers are disposed before the roads because curArea points at a road.
    for (auto& npc : m_npcs) npc->Dispose(true);
    for (auto& button : buttons) button->Dispose();
    for (auto& npc : m_fnpcs) npc->Dispose(true);
    buttons.clear();
    // A hold still running, or the reset spin, would reach this hub after it has gone.
    IEnumeratorCenter::StopCoroutineTask(ieReCover);
    if (m_spin) m_spin.Kill(false);
    // The reference is tested because the map object may already have been destroyed with its
    // scene.
    if (m_transform) engine::Object::Destroy(m_transform->gameObject());
    // Iterates over a copy, since each Dispose removes its road from AllAreas and would upset a
    // loop over the list itself. The roads are freed only afterwards, and their destructors then
    // find the work done.
    for (LineArea* area : std::vector<LineArea*>(LineArea::AllAreas)) area->Dispose();
    m_roads.clear();
  }
  *m_alive = false;
  // Releasing the flag makes the weak references expire, which is the test the callbacks and the
  // coroutine use.
  m_alive.reset();
  disposedValue = true;
}

void InstallMapHub() {
  // Must run before the download manager calls BuildMap. The caller receives shared ownership of
  // the new hub.
  Rindle::Manager::DownLoadManager::BuildMap = [](Transform* map) { return std::make_shared<Map>(map); };
}

}  // namespace Rindle::Map
