/*
 * Moves a room object out and back with a tween and passes finger lifts on to a photo camera. The
 * constructor subscribes to the object's touch-up event, and OnDestroy removes that entry. Walk
 * and TakePhoto both need `target`, and a photo also needs `nuboCamera`, which has to be set from
 * outside.
 */
#include "Scripts/Other/Monster.h"

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Other/NuboCamera.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Other {

using Manager::VTouchInfo;

namespace {

engine::Camera* WorldCamera() {
  if (auto* cam = Component::ObjectServices::Get().MainCamera()) return cam;
  return engine::Camera::main();
}

constexpr const char* TouchUpListener = "Monster.TakePhoto";

}  // namespace

// A null object leaves the monster unsubscribed, and Walk and TakePhoto then return at once.
Monster::Monster(Component::BaseComponent* t) : target(t) {
  if (!t) return;
  Component::DragDrop::onTouchUp(*t).AddListener(
      NuboAction<VTouchInfo*>(this, TouchUpListener, [this](VTouchInfo* info) { TakePhoto(info); }));
}

// The walk's end callback points at this monster; it must not outlive it.
Monster::~Monster() {
  tweener.Kill();
  Dispose();
}

void Monster::Walk() {
  Component::BaseComponent* t = target.get();
  if (!t) return;
  // A request during a walk does not restart it, but the camera below is still moved to the
  // present position.
  if (!tweener || !tweener.IsActive()) {
    m_isPlaying = true;
    auto life = LifeToken();
    // Two yoyo loops are one leg out and one leg back, 2 x 3.5 = 7 seconds, ending at the starting
    // x.
    tweener = engine::DOLocalMoveX(t->transform(), WalkToX, WalkSeconds).SetLoops(2, engine::LoopType::Yoyo);
    tweener.OnComplete([this, life] {
      if (life.expired()) return;
      m_isPlaying = false;
      tweener = nullptr;
    });
  }
  if (NuboCamera* cam = nuboCamera.get()) {
    const engine::Vector3 at = t->transform()->position();
    cam->postion = {at.x, at.y};
  }
}

void Monster::TakePhoto(VTouchInfo*) {
  Component::BaseComponent* t = target.get();
  if (!t) return;
  NuboCamera* cam = nuboCamera.get();
  if (!cam) {
    NuboConsole::LogError("Monster " + t->name + ": no camera to take the photo with");
    return;
  }
  // With no parent, the world position serves as the photo's local position.
  cam->TakePhoto(nullptr, t->transform()->position());
}

void Monster::Unhook() {
  // The entry is named by the same owner and listener name as in the constructor, so the two must
  // stay equal; the empty callback only fills the argument.
  if (Component::BaseComponent* t = target.get())
    Component::DragDrop::onTouchUp(*t).RemoveListener(NuboAction<VTouchInfo*>(this, TouchUpListener, [](VTouchInfo*) {}));
}

// A disposed monster no longer answers taps on its object.
void Monster::OnDestroy() {
  Unhook();
  target = {};
}

// The result lies on the z = 0 plane; without a camera, x and y come back unconverted.
engine::Vector3 Monster::ScreemToWorld(engine::Vector3 screen) {
  engine::Vector3 p = screen;
  if (auto* cam = WorldCamera()) p = cam->ScreenToWorldPoint(screen);
  p.z = 0;
  return p;
}

engine::Vector2 Monster::WorldToScreen(engine::Vector3 world) {
  if (auto* cam = WorldCamera()) {
    const engine::Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  return {world.x, world.y};
}

}  // namespace Rindle::Other
