/*
 * Samples the fingers, or the mouse as finger 0, once per frame and turns the samples into down,
 * move and up events. CreateMyTouch builds the samples, and Update routes each to the lasting
 * record of its finger and raises the event for its phase. The record carries the object hit and
 * the interface flag from the press through to the release. m_released remembers fingers whose
 * release SetDisable already announced, so a later cancel does not announce it twice.
 */
#include "Scripts/Manager/TouchManager.h"

#include <string>

#include "Scripts/Manager/SceneServices.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/UI.h"

namespace Rindle::Manager {

namespace {

bool IsDownPhase(engine::TouchPhase p) {
  return p == engine::TouchPhase::Began || p == engine::TouchPhase::Moved || p == engine::TouchPhase::Stationary;
}

}  // namespace

void TouchManager::SetTouchSource(TouchSource source) { s_source = std::move(source); }

void TouchManager::Init() {
  MonoSingleton::Init();
  onTouchDown = std::make_unique<TouchEvent>();
  onTouchMove = std::make_unique<TouchEvent>();
  onTouchUp = std::make_unique<TouchEvent>();
  onTouchDownCheck = std::make_unique<TouchEvent>();
  onTouchMoveCheck = std::make_unique<TouchEvent>();
  onTouchUpCheck = std::make_unique<TouchEvent>();
  onTouchUpdate = std::make_unique<TouchEvent>();
  // These three relays chain the events: raising onTouchDown, onTouchMove or onTouchUp also raises
  // its Check counterpart.
  onTouchDown->AddListener(NuboAction<VTouchInfo*>(this, &TouchManager::TouchObjDown_Check));
  onTouchMove->AddListener(NuboAction<VTouchInfo*>(this, &TouchManager::TouchObjMove_Check));
  onTouchUp->AddListener(NuboAction<VTouchInfo*>(this, &TouchManager::TouchObjUp_Check));
  touchInfos.clear();
  // Update uses the finger id as the index into this list, so record i has to belong to finger i.
  for (int i = 0; i < engine::Input::kMaxTouches; ++i) touchInfos.push_back(std::make_unique<VTouchInfo>(i));
  m_released.assign(touchInfos.size(), false);
}

void TouchManager::TouchObjDown_Check(VTouchInfo* info) { onTouchDownCheck->Invoke(info); }
void TouchManager::TouchObjMove_Check(VTouchInfo* info) { onTouchMoveCheck->Invoke(info); }
void TouchManager::TouchObjUp_Check(VTouchInfo* info) {
  onTouchUpCheck->Invoke(info);
  // Cleared after the Check listeners have run, so they can still read it. The onTouchUpdate that
  // TouchUp raises next already sees null.
  info->behaviour = nullptr;
}

void TouchManager::Update() {
  if (!_disable) {
    CreateMyTouch();
    touchCount = 0;
    // A listener may disable touch input in the middle of the frame; the rest of the frame's
    // samples are then dropped like the frames that follow.
    std::vector<std::shared_ptr<VTouch>> samples = vTouches;
    // Iterates over a copy, so the loop and its samples stay valid whatever happens to vTouches
    // while listeners run.
    for (const auto& sample : samples) {
      if (_disable) break;
      // The records cover fingers 0 to 9 only; other ids have no record to route to.
      if (sample->fingerID < 0 || sample->fingerID >= static_cast<int>(touchInfos.size())) continue;
      VTouchInfo* info = touchInfos[static_cast<size_t>(sample->fingerID)].get();
      // Has to be worked out before the new sample replaces the old one, as it asks about the
      // previous phase. An idle mouse delivers Canceled every frame; its previous phase is
      // Canceled or Ended, so wasDown is false and no release is raised.
      bool wasDown = info->touch && IsDownPhase(info->touch->touchPhase) && !m_released[info->fingerId];
      m_released[static_cast<size_t>(info->fingerId)] = false;
      info->touch = sample;
      switch (sample->touchPhase) {
        case engine::TouchPhase::Began:
          TouchDown(info);
          ++touchCount;
          break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
          ++touchCount;
          TouchMove(info);
          break;
        case engine::TouchPhase::Ended:
          ++touchCount;
          TouchUp(info);
          break;
        case engine::TouchPhase::Canceled:
          // A finger taken away by the system ends like a lifted one, so whoever took charge
          // of it lets go; a record that was not down gets nothing.
          if (wasDown) TouchUp(info);
          info->checkTf = nullptr;
          info->isClickUI = false;
          break;
      }
    }
  }
  // Stands outside the _disable test, so Escape still works while touch input is off.
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) {
    if (auto& exit = SceneServices::ExitGame()) exit();
  }
}

void TouchManager::CreateMyTouch() {
  // An installed source takes precedence over the engine's touches and is used even where touch is
  // not supported.
  if (s_source || engine::Input::touchSupported()) {
    vTouches.clear();
    std::vector<engine::Touch> touches = s_source ? s_source() : engine::Input::touches();
    for (size_t i = 0; i < touches.size(); ++i) {
      if (i >= static_cast<size_t>(engine::Input::kMaxTouches)) {
        engine::Log::Error("异常： 超出十指触摸");
        break;
      }
      auto sample = std::make_shared<VTouch>(touches[i]);
      // The interface test is made for the first sample of a touch alone. Later samples hold
      // false, and the answer lives on in the record, where TouchDown copied it.
      sample->isClickUI = sample->touchPhase == engine::TouchPhase::Began &&
                          ToolsByTovik::MyTools::IsPointerOverGameObject(engine::Vector2(sample->position.x, sample->position.y));
      vTouches.push_back(sample);
    }
    return;
  }
  auto sample = std::make_shared<VTouch>();
  engine::Vector3 mouse = engine::Input::mousePosition();
  sample->position = mouse;
  sample->deltaTime = engine::Time::deltaTime();
  sample->fingerID = 0;
  sample->isClickUI = ToolsByTovik::MyTools::IsPointerOverGameObject(engine::Vector2(mouse.x, mouse.y));
  // Pressed is asked before held, so a frame in which both are true counts as Began.
  if (engine::Input::GetMouseButtonDown(0)) {
    sample->touchPhase = engine::TouchPhase::Began;
  } else if (engine::Input::GetMouseButton(0)) {
    sample->touchPhase = engine::TouchPhase::Moved;
  } else if (engine::Input::GetMouseButtonUp(0)) {
    sample->touchPhase = engine::TouchPhase::Ended;
  } else {
    // An idle mouse still yields a sample, which keeps the position up to date for the next
    // frame's delta.
    sample->touchPhase = engine::TouchPhase::Canceled;
  }
  if (!vTouches.empty()) {
    // The mouse path does not clear vTouches, so slot 0 still holds the previous frame: from (100,
    // 50) to (104, 47) gives a delta of (4, -3).
    sample->deltaPosition = engine::Vector2(mouse.x - vTouches[0]->position.x, mouse.y - vTouches[0]->position.y);
    vTouches[0] = sample;
  } else {
    vTouches.push_back(sample);
  }
}

void TouchManager::TouchDown(VTouchInfo* info) {
  info->isClickUI = info->touch->isClickUI;
  // The target is looked up once, before the events go out; moves and the release reuse it even if
  // the finger has left the object.
  info->checkTf = ClickObjCheck(*info->touch);
  onTouchDown->Invoke(info);
  onTouchUpdate->Invoke(info);
}

void TouchManager::TouchMove(VTouchInfo* info) {
  onTouchMove->Invoke(info);
  onTouchUpdate->Invoke(info);
}

void TouchManager::TouchUp(VTouchInfo* info) {
  onTouchUp->Invoke(info);
  onTouchUpdate->Invoke(info);
}

void TouchManager::TouchUpdate(VTouchInfo* info) { onTouchUpdate->Invoke(info); }

namespace {
// The walk starts at the object itself, so one that carries the canvas counts too.
bool OnCanvas(engine::Transform* t) {
  for (; t; t = t->parent())
    if (t->gameObject()->GetComponent<engine::Canvas>()) return true;
  return false;
}
}  // namespace

engine::Transform* TouchManager::ClickObjCheck(const VTouch& touch) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return nullptr;
  engine::Ray ray = cam->ScreenPointToRay(touch.position);
  std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(ray);
  std::vector<ClickInfos> candidates;
  auto& query = SceneServices::QueryOrder();
  for (const auto& hit : hits) {
    engine::GameObject* go = hit.gameObject();
    // With no order query installed every hit is skipped, and the choice falls to the first hit at
    // the end.
    if (!go || !query) continue;
    std::optional<std::vector<ClickWeight>> chain = query(go);
    if (!chain) continue;
    ClickInfos c;
    c.orders = std::move(*chain);
    c.transform = go->transform();
    candidates.push_back(std::move(c));
  }
  if (!candidates.empty()) {
    // An object held by an interface canvas (a character in the room's drawer) is drawn over
    // the room, so it goes before the room's objects whatever their orders; among each kind the
    // click weights decide. The first candidate that nothing goes before; a scan rather than a
    // sort, since depths that are not ordered make the comparison unfit for a sort.
    std::vector<bool> onCanvas(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) onCanvas[i] = OnCanvas(candidates[i].transform.get());
    size_t best = 0;
    // The canvas test outranks the weights. With flags false, true, true, the second candidate
    // displaces the first, and the third is then weighed against the second. On a tie the earlier
    // hit stays, since only a result below 0 displaces it.
    for (size_t i = 1; i < candidates.size(); ++i) {
      if (onCanvas[i] != onCanvas[best]) {
        if (onCanvas[i]) best = i;
        continue;
      }
      if (candidates[i].CompareTo(candidates[best]) < 0) best = i;
    }
    return candidates[best].transform.get();
  }
  // None of the hits has click weights, so the first one in the order of the raycast's list is
  // taken.
  if (!hits.empty()) return hits.front().transform;
  return nullptr;
}

void TouchManager::SetDisable(bool value) {
  if (value && !_disable) {
    // Set ahead of the loop, so a listener that calls SetDisable(true) again does not start a
    // second round of releases.
    _disable = true;
    for (auto& info : touchInfos) {
      size_t id = static_cast<size_t>(info->fingerId);
      if (info->touch && IsDownPhase(info->touch->touchPhase) && !m_released[id]) {
        // Marked before the event is raised, so the record already counts as released while
        // listeners run. Fingers that are down get their release here because Update stops routing
        // samples once input is disabled.
        m_released[id] = true;
        onTouchUp->Invoke(info.get());
      }
    }
  }
  _disable = value;
}

}  // namespace Rindle::Manager
