/*
 * Turns touches into sideways camera movement and keeps the view near the room's limits. TouchDown
 * claims a finger and works out the allowed camera range, TouchMove sends each step either to
 * MoveCam or to the edge scrolling, and TouchUp starts a coroutine that feeds MoveCam a shrinking
 * step. These stages share touchDownPos, touchPos, length and the view corners, so the order in
 * which they are written matters. Init must have supplied the camera and the limits before touches
 * give useful results.
 */
#include "Scripts/View/MovingCam.h"

#include <string>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Core/Const/EventConst.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::View {

using Manager::TouchManager;
using Manager::VTouchInfo;

namespace {
std::string VectorText(engine::Vector3 v) {
  return "(" + NuboConsole::ToText(v.x) + ", " + NuboConsole::ToText(v.y) + ", " + NuboConsole::ToText(v.z) + ")";
}
float ScreenWidth() { return static_cast<float>(engine::Screen::width()); }
}  // namespace

// The CurrentSceneModel hook wins when it is set; otherwise the scene model manager's active model
// is used. The result can be null, and the callers here check for that.
Model::SceneModel* MovingCam::nowScene() const {
  if (Rindle::Component::BaseComponent::CurrentSceneModel) return Rindle::Component::BaseComponent::CurrentSceneModel();
  return Manager::SceneModelManager::Active()->ActiveSceneModel();
}

engine::Transform* MovingCam::CamTransform() {
  if (engine::Camera* cam = mainCamera.get()) return cam->transform();
  return engine::Behaviour::transform();
}

void MovingCam::VisitFields(engine::FieldVisitor& v) {
  NuboWorldBehaviour::VisitFields(v);
  v.Field("useSpring", useSpring);
  v.Field("sensitivityAmt", sensitivityAmt);
  v.Field("toleranceValue", toleranceValue);
}

void MovingCam::Init() {
  isInitialization = true;
  Model::SceneModel* scene = nowScene();
  Unit::NuboUnit* unit = scene ? scene->Unit() : nullptr;
  // Without a scene or unit, the camera and limits keep their earlier values, while the listeners
  // below are still added.
  if (unit) {
    mainCamera = unit->MainCamera();
    maxLeft = unit->Left();
    maxRight = unit->Right();
  }
  Print("相机移动脚本初始化！！！");
  engine::Camera* cam = mainCamera.get();
  Print("Cam:" + std::string(cam ? cam->gameObject()->name() : "null") + " left" + VectorText(maxLeft) + " right" +
        VectorText(maxRight));
  TouchManager* touch = TouchManager::Instance();
  // Remembered so that Dispose removes the listeners from the same manager that received them.
  m_touch = touch;
  touch->onTouchDown->AddListener(NuboAction<VTouchInfo*>(this, &MovingCam::TouchDown));
  touch->onTouchMoveCheck->AddListener(NuboAction<VTouchInfo*>(this, &MovingCam::TouchMove));
  touch->onTouchUpCheck->AddListener(NuboAction<VTouchInfo*>(this, &MovingCam::TouchUp));
  Core::GlobalEventSystem::Bind(Event::EventConst::SCROLL_CHANGE_STATE,
                                Core::EventObjectHandler(this, &MovingCam::MoveCamForScroll));
}

void MovingCam::Dispose(bool) {
  StopInertia();
  // The touch manager may already be gone when the whole world is torn down.
  if (TouchManager* touch = m_touch.get()) {
    // Each action is rebuilt from the same object and method as in Init, so a change to a
    // subscription there must be mirrored here.
    touch->onTouchDown->RemoveListener(NuboAction<VTouchInfo*>(this, &MovingCam::TouchDown));
    touch->onTouchMoveCheck->RemoveListener(NuboAction<VTouchInfo*>(this, &MovingCam::TouchMove));
    touch->onTouchUpCheck->RemoveListener(NuboAction<VTouchInfo*>(this, &MovingCam::TouchUp));
  }
  Core::GlobalEventSystem::UnBind(Event::EventConst::SCROLL_CHANGE_STATE,
                                  Core::EventObjectHandler(this, &MovingCam::MoveCamForScroll));
}

// Takes the world points of the view's two opposite corners at the camera's present position.
// Without a camera the previous corners stay.
void MovingCam::ComputeCorners() {
  engine::Camera* cam = mainCamera.get();
  if (!cam) return;
  right = cam->ViewportToWorldPoint({1, 1, 1});
  left = cam->ViewportToWorldPoint({0, 0, 0});
}

engine::Vector3 MovingCam::ScreenToWorld(engine::Vector3 screen) const {
  Model::SceneModel* scene = nowScene();
  // With no scene model the screen coordinates pass through unconverted.
  engine::Vector2 w = scene ? scene->ScreenToWorld({screen.x, screen.y}) : engine::Vector2{screen.x, screen.y};
  return {w.x, w.y, 0};
}

void MovingCam::RaiseMoved(float x) {
  Model::SceneModel* scene = nowScene();
  if (Unit::NuboUnit* unit = scene ? scene->Unit() : nullptr) unit->camMoveCallBack.Invoke(x);
}

void MovingCam::StopInertia() {
  if (ieInertiaAnim) ToolsByTovik::IEnumeratorCenter::StopCoroutineTask(ieInertiaAnim);
  // Clearing the handle makes a repeated stop do nothing.
  ieInertiaAnim = {};
}

bool MovingCam::HeldByDraggable(const VTouchInfo* info, const MovingCam* self) {
  NuboWorldBehaviour* holder = info->behaviour.get();
  // TouchMove may have stored this camera as the holder, which must not count as a held object.
  if (!holder || holder == self) return false;
  auto* object = dynamic_cast<Rindle::Component::BaseComponent*>(holder);
  return object && object->data && object->data->canDrag;
}

void MovingCam::TouchDown(VTouchInfo* info) {
  // While one finger owns the camera, further presses are ignored; -1 means that no finger does.
  if (!info || fingerId != -1) return;
  ComputeCorners();
  const float camX = CamTransform()->position().x;
  // The range of camera x at which a view edge just meets a room limit. With limits -10 and 10,
  // the camera at 0 and corners at -4 and 4, min is -10 + 4 = -6 and max is 10 - 4 = 6.
  min = maxLeft.x - (left.x - camX);
  max = maxRight.x - (right.x - camX);
  if (info->touch) touchDownPos = ScreenToWorld(info->touch->position);
  isClickUI = info->isClickUI;
  fingerId = info->fingerId;
  // A new press ends the glide left over from the previous release.
  StopInertia();
}

void MovingCam::TouchMove(VTouchInfo* info) {
  if (!info || isClickUI || info->fingerId != fingerId || info->cantMovingCam || !info->touch) return;
  const engine::Vector3 screen = info->touch->position;
  // A touch that nothing holds yet is claimed by the camera, so its later steps also pan.
  if (!info->behaviour) {
    info->behaviour = engine::Ref<NuboWorldBehaviour>(this);
    MoveCam(screen, true);
    return;
  }
  if (!HeldByDraggable(info, this)) {
    MoveCam(screen, true);
    return;
  }
  auto* held = dynamic_cast<Rindle::Component::BaseComponent*>(info->behaviour.get());
  if (held->gameObject()->name().find("CharacterRoot") != std::string::npos) return;
  // Edge scrolling pauses while the last measured view lies further past a limit than the
  // tolerance.
  if (right.x > maxRight.x + toleranceValue || left.x < maxLeft.x - toleranceValue) return;
  if (held->data->onScroll) return;
  // Must be set before the calls below, because both edge methods compute their step from touchX.
  touchX = screen.x;
  ComputeCorners();
  const float width = ScreenWidth();
  // On a 1000 pixel wide screen, touches beyond 800 scroll right, those below 200 scroll left, and
  // the band between leaves the camera still.
  if (touchX > width * 4 / 5) {
    MoveCamToRight();
  } else if (touchX < width / 5) {
    MoveCamToLeft();
  }
}

// Moves the camera against the finger's travel. With convert set, touchPosition is a screen point
// that becomes the new touchPos; otherwise touchPos must already hold a world point, as the
// inertia routine arranges.
void MovingCam::MoveCam(engine::Vector3 touchPosition, bool convert) {
  ComputeCorners();
  engine::Transform* tf = CamTransform();
  const engine::Vector3 current = tf->position();
  float x = current.x;
  if (convert) touchPos = ScreenToWorld(touchPosition);
  if (useSpring) {
    length = touchPos.x - touchDownPos.x;
    const float tolerance = toleranceValue;
    if (right.x <= maxRight.x + tolerance && left.x >= maxLeft.x - tolerance) {
      float factor = 1;
      if (right.x > maxRight.x) {
        // With the default curve, falling from 1 to 0, and a tolerance of 1, a view 0.25 past the
        // limit moves at 0.75 of the finger's step. A zero tolerance cannot reach this division,
        // since the test above would already have failed.
        factor = GetCurve(DragCurve, (right.x - maxRight.x) / tolerance);
      } else if (left.x < maxLeft.x) {
        factor = GetCurve(DragCurve, (maxLeft.x - left.x) / tolerance);
      }
      x = current.x - length * sensitivityAmt * factor;
    }
  } else {
    x = current.x - length * sensitivityAmt;
  }
  // The 0.01 margin keeps the view just inside the tolerance, so the next step still passes the
  // range test above. With min -6, max 6 and tolerance 1, x stays within -6.99 and 6.99.
  x = engine::Mathf::Clamp(x, min - toleranceValue + 0.01f, max + toleranceValue - 0.01f);
  tf->SetPosition({x, current.y, -10});
  RaiseMoved(x);
  // The end of this step is the start of the next, so length measures one step and not the whole
  // drag.
  touchDownPos = touchPos;
}

void MovingCam::MoveCamToLeft() {
  moveTweener.Kill(false);
  engine::Transform* tf = CamTransform();
  const engine::Vector3 current = tf->position();
  // The deeper the touch lies in the left fifth, the larger the step: at 100 on a 1000 pixel
  // screen it is 200 - 100 = 100, which moves the camera by 0.06 per call.
  const float step = ScreenWidth() * 0.2f - touchX;
  // No tolerance is granted here, so edge scrolling stops short of the limits and needs no
  // spring-back.
  const float x = engine::Mathf::Clamp(current.x - step * MOVESPEED, min + 0.01f, max - 0.01f);
  tf->SetPosition({x, current.y, current.z});
  RaiseMoved(x);
}

void MovingCam::MoveCamToRight() {
  moveTweener.Kill(false);
  engine::Transform* tf = CamTransform();
  const engine::Vector3 current = tf->position();
  // Mirrors the left side: a touch at 900 of 1000 pixels also gives a step of about 100.
  const float step = touchX - ScreenWidth() * 0.8f;
  const float x = engine::Mathf::Clamp(current.x + step * MOVESPEED, min + 0.01f, max - 0.01f);
  tf->SetPosition({x, current.y, current.z});
  RaiseMoved(x);
}

void MovingCam::TouchUp(VTouchInfo* info) {
  if (!info) return;
  if (info->fingerId == fingerId && !isClickUI && !info->cantMovingCam && !HeldByDraggable(info, this)) {
    // Ends any earlier routine first, so that two glides do not move the camera together.
    StopInertia();
    ieInertiaAnim = ToolsByTovik::IEnumeratorCenter::StartCoroutineTask(IEInertiaAnim());
  }
  fingerId = -1;
}

engine::Coroutine MovingCam::IEInertiaAnim() {
  // The routine lives on the shared host, so it checks that the camera is still there.
  engine::Ref<MovingCam> self(this);
  while (self) {
    float next = 0;
    if (length > 0) {
      next = length - engine::Time::deltaTime();
      if (next < 0) co_return;
    } else if (length < 0) {
      next = length + engine::Time::deltaTime();
      if (next > 0) co_return;
    }
    length = next;
    // Placed exactly one length ahead of touchDownPos, so MoveCam with convert off finds the same
    // length again.
    touchPos = touchDownPos + engine::Vector3{length, 0, 0};
    // Once a spring-back runs, the routine must end, or it and the tween would both set the
    // camera's x.
    if (CamBack()) co_return;
    MoveCam(touchPos, false);
    co_await engine::NextFrame{};
  }
}

bool MovingCam::CamBack() {
  engine::Transform* tf = CamTransform();
  engine::Ref<MovingCam> self(this);
  engine::Ref<engine::Transform> camTf(tf);
  // Runs on tween updates, possibly after the camera is gone, hence the two references checked on
  // each call.
  auto announce = [self, camTf] {
    if (self && camTf) self->RaiseMoved(camTf->position().x);
  };
  if (right.x > maxRight.x) {
    // The time grows with the overshoot: 0.8 units past the limit take 0.1 seconds to return to
    // max.
    engine::DOMoveX(tf, max, (right.x - maxRight.x) * 0.125f).SetEase(engine::Ease::OutExpo).OnUpdate(announce);
    return true;
  }
  if (left.x < maxLeft.x) {
    engine::DOMoveX(tf, min, (maxLeft.x - left.x) * 0.125f).SetEase(engine::Ease::OutExpo).OnUpdate(announce);
    return true;
  }
  return false;
}

void MovingCam::MoveCamForScroll(Core::BaseEvent& evt) {
  moveTweener.Kill(false);
  const bool* open = evt.ParameterAs<bool>();
  // A missing parameter counts as closed and returns the camera to local y 0.
  const float y = open && *open ? -0.9f : 0.0f;
  moveTweener = engine::DOLocalMoveY(CamTransform(), y, 0.3f);
}

}  // namespace Rindle::View
