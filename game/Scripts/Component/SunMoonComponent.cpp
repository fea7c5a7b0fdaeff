/*
 * Runs the day-and-night change for a sun-and-moon object. A tap flips the sky state shared
 * through the room-model manager, then raises SUN_MOON_SWITCH; Siwtch() answers by fading the day
 * layer and starting the IEAnim() coroutine. Listeners read the new state from the manager and not
 * from the event, so the flip must come first. isPlaying blocks taps from the start of a turn
 * until IEAnim() clears it. While bound, the object also follows the camera's x if followCam is
 * set.
 */
#include "Scripts/Component/SunMoonComponent.h"

#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/Const/EventConst.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Model/Unit/NuboUnit.h"
#include "Scripts/Tools/Expand/TranformExpand.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component {

using ToolsByTovik::IEnumeratorCenter;
using Model::RecordJson::ReadBool;
using Model::RecordJson::ReadFloat;

namespace {
// Without a manager the sky counts as day.
bool SkyIsDay() {
  auto* manager = Manager::SceneModelManager::Active();
  return manager ? manager->skyState : true;
}
// The backward axis points at the viewer (cameras look along +z): a positive turn about it is
// clockwise on screen, so the sun sets to the right.
constexpr engine::Vector3 kBack{0, 0, -1};
}  // namespace

void SunMoonComponent::Init() {
  BaseComponent::Init();
  DragDrop::Install();
  // Must come before the event is raised below, or this object would miss its own opening turn.
  AddEvent();
  if (transform()->childCount() > 0) {
    sun = engine::Ref<engine::Transform>(transform()->Find("sun"));
    moon = engine::Ref<engine::Transform>(transform()->Find("moon"));
  }
  // Emptied first so that a repeated Init() does not list the same renderers twice.
  day.clear();
  if (engine::GameObject* layer = engine::GameObject::Find("BackGround/Day"))
    for (auto* r : layer->GetComponentsInChildren<engine::SpriteRenderer>(true)) day.emplace_back(r);
  if (engine::Application::isPlaying()) {
    // The opening turn does not flip the sky state; it plays towards the state already stored. The
    // flag is set by hand because this path does not go through TouchUp().
    isPlaying = true;
    FadeDay(0.3f);
    Core::GlobalEventSystem::Invoke(Core::BaseEvent(Event::EventConst::SUN_MOON_SWITCH));
  }
  // With no sprite on the object itself, its visibility has to come from its children, so their
  // renderers are gathered for IsVisible().
  if (!GetComponent<engine::SpriteRenderer>()) {
    renderers.clear();
    for (auto* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
      if (r->gameObject() != gameObject()) renderers.emplace_back(r);
  }
}

void SunMoonComponent::Reset() {
  BaseComponent::Reset();
  // The component type is written through data on the next line, so a record must exist by then.
  if (!data) data = std::make_shared<Model::BaseData>();
  data->componetType = Model::ComponentType::MoonAndSun;
  if (!sun) sun = engine::Ref<engine::Transform>(transform()->Find("sun"));
}

// One visible child is enough. TouchUp() relies on this to ignore taps while the object is out of
// view.
bool SunMoonComponent::IsVisible() {
  if (renderers.empty()) return BaseComponent::IsVisible();
  for (auto& ref : renderers)
    if (engine::Renderer* r = ref.get(); r && r->isVisible()) return true;
  return false;
}

// ---- events -----------------------------------------------------------------------------------

void SunMoonComponent::AddEvent() {
  // m_bound keeps a second call from adding the handlers twice, and nothing is bound outside play.
  if (!engine::Application::isPlaying() || m_bound) return;
  m_bound = true;
  Core::GlobalEventSystem::Bind(Event::EventConst::SUN_MOON_SWITCH, Core::EventObjectHandler(this, &SunMoonComponent::Siwtch));
  if (Unit::NuboUnit* unit = Unit::NuboUnit::CurUnit())
    unit->camMoveCallBack.AddListener(NuboAction<float>(this, &SunMoonComponent::Move));
  onDestory.AddListener(NuboAction<>(this, "SunMoonComponent.StopTurn", [this] { IEnumeratorCenter::StopCoroutineTask(ieAnim); }));
}

void SunMoonComponent::RemoveEvent() {
  // Stands before the m_bound test so that the drag handlers are removed even when the sun and
  // moon events were never bound.
  DragDrop::RemoveEvent(*this);
  if (!m_bound) return;
  m_bound = false;
  // The handler is built anew, so it has to name the same object and method that AddEvent() bound.
  Core::GlobalEventSystem::UnBind(Event::EventConst::SUN_MOON_SWITCH, Core::EventObjectHandler(this, &SunMoonComponent::Siwtch));
  if (Unit::NuboUnit* unit = Unit::NuboUnit::CurUnit())
    unit->camMoveCallBack.RemoveListener(NuboAction<float>(this, &SunMoonComponent::Move));
}

void SunMoonComponent::OnDestroy() {
  IEnumeratorCenter::StopCoroutineTask(ieAnim);
  RemoveEvent();
  BaseComponent::OnDestroy();
}

// Only x follows the camera: with x = 4, a switch at (1, 2, 5) moves to (4, 2, 5).
void SunMoonComponent::Move(float x) {
  if (!followCam) return;
  engine::Vector3 p = transform()->position();
  transform()->SetPosition({x, p.y, p.z});
}

// ---- the change -------------------------------------------------------------------------------

void SunMoonComponent::FadeDay(float duration) {
  // Night fades to -1, not 0: the tween runs the whole time and the layer is gone half-way.
  const float target = SkyIsDay() ? 1.0f : -1.0f;
  for (auto& ref : day)
    if (engine::SpriteRenderer* r = ref.get()) engine::DOFade(r, target, duration);
}

void SunMoonComponent::TouchUp() {
  if (!IsVisible() || isPlaying) return;
  // A single state serves all rooms. Siwtch() reads it for both the fade target and the body to
  // show, so it is flipped before the event goes out.
  if (auto* manager = Manager::SceneModelManager::Active()) manager->skyState = !manager->skyState;
  Core::GlobalEventSystem::Invoke(Core::BaseEvent(Event::EventConst::SUN_MOON_SWITCH));
  isPlaying = true;
}

void SunMoonComponent::Siwtch(Core::BaseEvent&) {
  FadeDay(1.6f);
  if (Model::SceneModel* room = ObjectServices::Get().ActiveSceneModel()) room->ChangeBrightness(0);
  // A turn under way is not cut short: each ends where it began, so two add up to the same.
  ieAnim = IEnumeratorCenter::StartCoroutineTask(IEAnim(SkyIsDay()));
}

// Both bodies turn together, the hidden one too, so they keep their places relative to each other.
// A missing body is skipped.
void SunMoonComponent::Turn(float angle, engine::Vector3 axis) {
  for (auto* body : {sun.get(), moon.get()})
    if (body) ToolsByTovik::TranformExpand::RotateAroundUseLocal(body, center, axis, angle);
}

// Turns 90 degrees, swaps the bodies, jumps 180 and turns the last 90, which makes 360 in all. A
// sun that starts above the centre sinks to the right; the moon then appears at the left and
// climbs to the top. isDay is fixed when the turn starts, so a later change of the sky does not
// alter which body this turn shows.
engine::Coroutine SunMoonComponent::IEAnim(bool isDay) {
  // The object may be destroyed while the coroutine waits for a frame, so the pointer is fetched
  // again through this reference after each wait.
  engine::Ref<SunMoonComponent> self(this);
  const float rate = 90.0f / ANIMTIME;
  // First half: a quarter turn.
  float t = ANIMTIME;
  while (t > 0) {
    SunMoonComponent* me = self.get();
    if (!me) co_return;
    const float dt = engine::Time::deltaTime();
    // The last step is cut to the time left so that the half adds up to 90 degrees. At 90 degrees
    // a second, t = 0.05 and dt = 0.1 turn 4.5 degrees, not 9.
    me->Turn((t - dt < 0 ? t : dt) * rate, kBack);
    t -= dt;
    co_await engine::NextFrame{};
  }
  SunMoonComponent* me = self.get();
  if (!me) co_return;
  auto active = [me] {
    return std::string("sun ") + (me->sun && me->sun->gameObject()->activeSelf() ? "True" : "False") + " moon " +
           (me->moon && me->moon->gameObject()->activeSelf() ? "True" : "False");
  };
  NuboConsole::Log(active());
  if (me->sun) me->sun->gameObject()->SetActive(isDay);
  if (me->moon) me->moon->gameObject()->SetActive(!isDay);
  NuboConsole::Log(active());
  // Done in the same frame as the swap, so the jump from the right side to the left is not seen as
  // movement.
  me->Turn(180.0f, kBack);
  // Second half: the other quarter.
  t = 0;
  while (t < ANIMTIME) {
    co_await engine::NextFrame{};
    me = self.get();
    if (!me) co_return;
    const float dt = engine::Time::deltaTime();
    // Here t counts up, and the last step is cut the same way: at t = 0.95 a dt of 0.1 becomes
    // 0.05.
    me->Turn((t + dt > ANIMTIME ? ANIMTIME - t : dt) * rate, kBack * me->radius);
    t += dt;
  }
  // Taps are accepted again from here.
  me->isPlaying = false;
}

// ---- record -----------------------------------------------------------------------------------

void SunMoonComponent::SaveData() {
  BaseComponent::SaveData();
  jObject["followCam"] = followCam;
  jObject["anim"] = anim;
  // The centre and radius are written only with "anim", and GetData() reads them under the same
  // condition; otherwise the values already set stay in force.
  if (anim) {
    jObject["cpx"] = Model::RecordJson::Float(center.x);
    jObject["cpy"] = Model::RecordJson::Float(center.y);
    jObject["cpz"] = Model::RecordJson::Float(center.z);
    jObject["r"] = Model::RecordJson::Float(radius);
  }
}

void SunMoonComponent::GetData() {
  BaseComponent::GetData();
  followCam = ReadBool(jObject, "followCam");
  if (followCam)
    if (engine::Camera* cam = ObjectServices::Get().MainCamera()) {
      // Lines the switch up with the camera at once, as Move() runs only when the camera reports a
      // movement.
      engine::Vector3 p = transform()->localPosition();
      transform()->SetLocalPosition({cam->transform()->position().x, p.y, p.z});
    }
  anim = ReadBool(jObject, "anim");
  if (anim) {
    center = {ReadFloat(jObject, "cpx"), ReadFloat(jObject, "cpy"), ReadFloat(jObject, "cpz")};
    radius = ReadFloat(jObject, "r");
  }
}

}  // namespace Rindle::Component
