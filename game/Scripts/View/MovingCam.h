#pragma once
// The room camera: a scene behaviour on each room's main camera. One finger pans the room
// sideways with elastic resistance past the room's limits; after release the camera glides on
// (one inertia step per frame) and springs back when it ends up past a limit; while a draggable
// room object is held near the screen's left or right fifth the camera scrolls by itself; while
// the character drawer is open the camera lowers itself. Every camera step is announced on the
// current room unit's camMoveCallBack with the new camera x.
//
// The room unit calls Init on every activation of the room; the first-frame hook only marks the
// camera initialised. The destruction hook disposes it (touch listeners and the drawer event
// unbound, inertia stopped).
#include "Scripts/Core/BaseEvent.h"
#include "Scripts/Core/NuboWorldBehaviour.h"
#include "Scripts/Model/BaseData.h"
#include "Scripts/Model/Unit/NuboUnit.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/View/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/routine/Coroutine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class FieldVisitor;
class Transform;
}  // namespace engine
namespace Rindle::Manager {
class TouchManager;
class VTouchInfo;
}
namespace Rindle::Model {
class SceneModel;
}

namespace Rindle::View {

class MovingCam : public NuboWorldBehaviour {
 public:
  void Init() override;
  void Dispose(bool disposing) override;
  virtual void TouchDown(Manager::VTouchInfo* info);
  virtual void TouchMove(Manager::VTouchInfo* info);
  virtual void TouchUp(Manager::VTouchInfo* info);
  virtual void MoveCam(engine::Vector3 touchPosition, bool convert);
  virtual void MoveCamToLeft();
  virtual void MoveCamToRight();
  // True when a spring-back was started.
  virtual bool CamBack();

  void MoveCamForScroll(Core::BaseEvent& evt);
  static float GetCurve(const AnimationCurve& curve, float time) { return curve.Evaluate(time); }
  // The active room model.
  Model::SceneModel* nowScene() const;

  void VisitFields(engine::FieldVisitor& visitor) override;

  Model::JObject jObject;
  engine::Vector3 touchDownPos{0, 0, 0};
  AnimationCurve DragCurve = AnimationCurve::Linear(0, 1, 1, 0);
  bool useSpring = true;
  engine::Vector3 touchPos{0, 0, 0};
  float sensitivityAmt = 1;
  float toleranceValue = 1;
  engine::Vector3 right{0, 0, 0};
  engine::Vector3 left{0, 0, 0};
  engine::Vector3 maxRight{0, 0, 0};
  engine::Vector3 maxLeft{0, 0, 0};
  float min = 0;
  float max = 0;
  engine::Ref<engine::Camera> mainCamera;
  float touchX = 0;
  static constexpr float MOVESPEED = 0.0006f;
  bool isClickUI = false;
  engine::Tween moveTweener;
  int fingerId = -1;
  float length = 0;
  engine::Coroutine ieInertiaAnim;

 protected:
  // Takes its build order like every scene script, but leaves Init to the room unit.
  void Start() override {
    isInitialization = true;
    NuboWorldBehaviour::Start();
  }
  void OnDestroy() override { Dispose(true); }

  engine::Coroutine IEInertiaAnim();

 private:
  // The camera's transform: the main camera's, else this object's.
  engine::Transform* CamTransform();
  void ComputeCorners();
  engine::Vector3 ScreenToWorld(engine::Vector3 screen) const;
  void RaiseMoved(float x);
  void StopInertia();
  // The touch is held by a room object that may be dragged.
  static bool HeldByDraggable(const Manager::VTouchInfo* info, const MovingCam* self);
  // The touch manager subscribed to.
  engine::Ref<Manager::TouchManager> m_touch;
};

}  // namespace Rindle::View
