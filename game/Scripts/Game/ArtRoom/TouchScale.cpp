/*
 * Turns touches or the mouse into movement and scale of its own transform, once per frame. With
 * touch support, a raycast at the first finger's touch-down opens the gesture, which stays open
 * until no finger is left; two fingers then pinch and one drags. Without touch support the mouse
 * drags. Both drags end in Drag, which needs curTouchPos and lastTouchPos set first.
 */
#include "Scripts/Game/ArtRoom/TouchScale.h"

#include <algorithm>
#include <string>

#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace Rindle::Game {

using engine::Input;
using engine::TouchPhase;
using ToolsByTovik::MyTools;

namespace {
std::string PhaseName(TouchPhase p) {
  // Indexed by the enum's value, so the order must match TouchPhase.
  static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  return names[static_cast<int>(p)];
}
}  // namespace

void TouchScale::Update() {
  const int count = Input::touchCount();
  if (count > 0 && Input::touchSupported()) {
    const engine::Touch first = Input::GetTouch(0);
    if (first.phase == TouchPhase::Began) {
      if (engine::Camera* cam = engine::Camera::main()) {
        engine::Ray ray = cam->ScreenPointToRay({first.position.x, first.position.y, 0});
        if (engine::Physics::Raycast(ray, hit, RayLength)) isClick = true;
      }
    }
    if (!isClick) {
      m_lastTouchCount = count;
      return;
    }
    engine::Transform* t = transform();
    if (count >= 2) {
      const engine::Touch second = Input::GetTouch(1);
      screenPos1 = first.position;
      screenPos2 = second.position;
      dis = engine::Vector2::Distance(screenPos1, screenPos2);
      // The second finger's first frame sets the reference distance, so the scale doesn't jump.
      // Later frames add the change divided by 800: fingers moving 80 pixels apart take scale 1 to
      // 1.1.
      if (second.phase == TouchPhase::Began) lastDis = dis;
      curScale = std::clamp(t->localScale().x + (dis - lastDis) / PinchPixelsPerScale, MinScale, MaxScale);
      t->SetLocalScale({curScale, curScale, curScale});
      const engine::Vector2 w1 = MyTools::TouchPosWithWorld(first);
      const engine::Vector2 w2 = MyTools::TouchPosWithWorld(second);
      const engine::Vector2 mid{(w1.x + w2.x) * 0.5f, (w1.y + w2.y) * 0.5f};
      if (second.phase == TouchPhase::Began) {
        lastScale = curScale;
        const engine::Vector3 p = t->position();
        // Vector from the fingers' midpoint to the picture's position, kept for the whole pinch.
        offset = {p.x - mid.x, p.y - mid.y};
      }
      lastDis = dis;
      const float ratio = lastScale != 0 ? curScale / lastScale : 1.0f;
      // The offset grows with the scale, which holds the painted point under the fingers in place:
      // with the offset at 2, going from scale 1 to 1.5 makes it 3.
      offset = {offset.x * ratio, offset.y * ratio};
      t->SetPosition({mid.x + offset.x, mid.y + offset.y, 0});
      lastScale = curScale;
      NuboConsole::Log(PhaseName(first.phase) + " " + PhaseName(second.phase) + " pos " + std::to_string(t->position().x) +
                       "," + std::to_string(t->position().y) + " offset " + std::to_string(offset.x) + "," +
                       std::to_string(offset.y) + " scale " + std::to_string(curScale));
      m_lastTouchCount = count;
      return;
    }
    curTouchPos = MyTools::TouchPosWithWorld(first);
    // When a finger of a pinch lifts, the one left drags from where it is now, not from where
    // the drag stood before the pinch.
    if (first.phase == TouchPhase::Began || count != m_lastTouchCount) lastTouchPos = curTouchPos;
    m_lastTouchCount = count;
    if (first.phase != TouchPhase::Moved) return;
    Drag();
    return;
  }
  if (count == 0) isClick = false;
  m_lastTouchCount = count;
  // Devices with touch stop here, so the mouse branch can't move the picture a second time.
  if (Input::touchSupported()) return;
  curTouchPos = MyTools::TouchPosWithWorld();
  if (Input::GetMouseButtonDown(0)) lastTouchPos = curTouchPos;
  if (!Input::GetMouseButton(0)) return;
  Drag();
}

void TouchScale::Drag() {
  engine::Transform* t = transform();
  const engine::Vector3 p = t->position();
  t->SetPosition({p.x + curTouchPos.x - lastTouchPos.x, p.y + curTouchPos.y - lastTouchPos.y, 0});
  // Moving the reference along makes each call apply only the movement since the last one.
  lastTouchPos = curTouchPos;
}

}  // namespace Rindle::Game
