/*
 * Runs the teacher's visits and the length of the test side by side. A visit goes from
 * ObservingStudents through the walk in to Arrived, then Leave, and ends when the walk out sets
 * isCompleted; random holds the side throughout. Meanwhile IEOver fills the bar and calls
 * GameOver, and both the victory effect and the back button end in ToScene. Awake sets up the
 * shared instance through which pupils reach the teacher.
 */
#include "Scripts/Game/Testing/Teacher.h"

#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Game/MiniGameFrame.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/UI.h"

namespace Rindle::Game {

namespace {
const MiniGameDoor& Door() { return MiniGameFrame::DoorOf("testing"); }

// Builds the action from the same object and method each time, so the one removed matches the one
// added.
NuboAction<std::string, std::string> LeaveSceneListener(Teacher* t) {
  return NuboAction<std::string, std::string>(t, &Teacher::LeaveScene);
}
}  // namespace

void Teacher::Awake() {
  s_ins = this;
  MiniGameFrame::LogEvent(Door().startEvent);
  armature = gameObject()->GetComponent<engine::ArmatureComponent>();
  points.clear();
  engine::Transform* parent = transform()->parent();
  for (int n = 1; n <= 4; ++n) {
    engine::Transform* p = parent ? parent->Find("point" + std::to_string(n)) : nullptr;
    if (!p) engine::Log::Error("找不到位置点" + std::to_string(n));
    // A missing point is stored as null rather than skipped, so that point n stays at index n - 1.
    points.emplace_back(p);
  }
  ieOver = ToolsByTovik::IEnumeratorCenter::StartCoroutineTask(IEOver());
  Manager::LoadingManager::Instance()->onSave += LeaveSceneListener(this);
  if (engine::GameObject* back = engine::GameObject::Find("Canvas/Button")) {
    if (auto* button = back->GetComponent<engine::UI::Button>()) {
      engine::Ref<Teacher> self(this);
      button->onClick.AddListener([self] {
        if (self) self->ToScene();
      });
    }
  } else {
    engine::Log::Error("Teacher: no back button at Canvas/Button");
  }
  engine::Ref<Teacher> self(this);
  // The hint may arrive after the first trouble; Student::Tips checks for null and tries again
  // later.
  Manager::DownLoadManager::Instance()->LoadAsync<engine::Sprite>(HintSprite, [self](std::shared_ptr<engine::Sprite> s) {
    if (self) self->tips = std::move(s);
  });
  if (engine::GameObject* bar = engine::GameObject::Find("Canvas/UIProgressBar"))
    progressBar = bar->GetComponent<View::UIProgressBar>();
  if (!progressBar) engine::Log::Error("Teacher: no Canvas/UIProgressBar");
}

void Teacher::OnDestroy() {
  // LeaveScene also stops the test and removes the listener; repeating both here covers a teacher
  // destroyed without it.
  ToolsByTovik::IEnumeratorCenter::StopCoroutineTask(ieOver);
  ieOver = {};
  leaveTween.Kill();
  m_walkIn.Kill();
  timer = timer.Kill();
  Manager::LoadingManager::Instance()->onSave -= LeaveSceneListener(this);
}

engine::Coroutine Teacher::IEOver() {
  m_elapsed = 0;
  while (true) {
    // The bar is set before the end test, so it reaches full on the last round. At 7.5 of 30
    // seconds it shows 0.25. It may still be null, as Awake starts this routine before looking the
    // bar up.
    if (progressBar) progressBar->SetValue(m_elapsed / TestSeconds);
    if (m_elapsed >= TestSeconds) break;
    co_await engine::NextFrame{};
    m_elapsed += engine::Time::deltaTime();
  }
  GameOver();
}

void Teacher::GameOver() {
  // The effect is kept in info so that LeaveScene can dispose of it.
  info = MiniGameFrame::ShowVictory(MiniGameFrame::IfAlive(this, [this] { ToScene(); }));
  Manager::SoundManager::Instance()->Play("4完成后");
  // Without the effect nothing would ever stop; the game leaves at once instead.
  if (!info) ToScene();
}

void Teacher::ToScene() {
  if (isLeave || m_backPressed) return;
  // Never reset, so a second press, or the victory ending after a press, cannot start another
  // exit.
  m_backPressed = true;
  engine::Ref<Teacher> self(this);
  const MiniGameDoor& door = Door();
  // The door is captured by value because the callback can run after this method returns. Only
  // isLeave needs the teacher; the other steps run even if it is gone.
  MiniGameFrame::ShowInterstitial([self, door] {
    MiniGameFrame::UnLoadSound(door);
    if (self) self->isLeave = true;
    MiniGameFrame::LeaveTo(MiniGameFrame::WayOut(door));
    Manager::DownLoadManager::Instance()->SubRefrenceCount(HintSprite);
    MiniGameFrame::LogEvent(door.exitEvent);
  });
}

void Teacher::LeaveScene(std::string left, std::string entered) {
  (void)left;
  (void)entered;
  if (info) info->Dispose();
  info = nullptr;
  // Keeps an unfinished test from reaching GameOver once the scene is being left.
  ToolsByTovik::IEnumeratorCenter::StopCoroutineTask(ieOver);
  ieOver = {};
  Manager::LoadingManager::Instance()->onSave -= LeaveSceneListener(this);
}

engine::Transform* Teacher::Point(int n) const {
  // Points are numbered from 1. For n = 0 the cast turns -1 into a huge index, so the bounds test
  // returns null.
  const std::size_t i = static_cast<std::size_t>(n - 1);
  return i < points.size() ? points[i].get() : nullptr;
}

void Teacher::ObservingStudents(bool angry) {
  Manager::SoundManager::Instance()->Play("6兔子回头");
  // Cancels a pending departure, so a teacher called again while looking does not walk off in the
  // middle of the new visit.
  timer = timer.Kill();
  // An angry teacher stays as it is until the caught pupil's reaction ends and calls Leave.
  if (armature && armature->animation().lastAnimationName() == "shengqi") return;
  // A new side is drawn only when the last walk out has finished.
  if (isCompleted) random = engine::Random::Range(0, 2);
  isCompleted = false;
  // Both tweens move this same transform, so the old walk is ended before a new one begins.
  leaveTween.Kill();
  m_walkIn.Kill();
  if (armature) armature->animation().Play("zou2", -1);
  if (engine::GameObject* t = engine::GameObject::Find("tip")) engine::Object::Destroy(t);

  engine::Transform* away = Point(random == 1 ? 2 : 4);
  engine::Transform* watch = Point(random == 1 ? 1 : 3);
  if (!away || !watch) {
    engine::Log::Error("Teacher: a walk needs all four points");
    return;
  }
  const float x = transform()->localPosition().x;
  if (random == 1) {
    // Only a teacher on the other half jumps to the starting place. With random 1, x = 3 moves it
    // to point2, while x = -3 walks on from where it stands; the other side mirrors this.
    if (x > 0) transform()->SetLocalPosition(away->localPosition());
    if (armature) armature->armature()->SetFlipX(true);
  } else {
    if (x < 0) transform()->SetLocalPosition(away->localPosition());
    if (armature) armature->armature()->SetFlipX(false);
  }
  engine::Ref<Teacher> self(this);
  m_walkIn = engine::DOLocalMove(transform(), watch->localPosition(), WalkSeconds).OnComplete([self, angry] {
    if (self) self->Arrived(angry);
  });
}

void Teacher::Arrived(bool angry) {
  // Turns it opposite to the walk in. Leave does not flip again, so it also walks out facing this
  // way.
  if (armature) armature->armature()->SetFlipX(random != 1);
  if (angry) {
    if (armature) armature->animation().Play("shengqi", -1);
    return;
  }
  engine::Ref<Teacher> self(this);
  timer = ToolsByTovik::Timer::Timer::Creator(LookSeconds, nullptr).SetCallBack([self] {
    if (self) self->Leave();
  });
}

void Teacher::Leave() {
  if (armature) armature->animation().Play("zou1", -1);
  engine::Transform* away = Point(random == 1 ? 2 : 4);
  if (!away) return;
  leaveTween.Kill();
  engine::Ref<Teacher> self(this);
  // Only a finished walk out frees the side for a new draw. A calm visit from the away place takes
  // 0.5 + 0.4 + 0.5 = 1.4 seconds.
  leaveTween = engine::DOLocalMove(transform(), away->localPosition(), WalkSeconds).OnComplete([self] {
    if (self) self->isCompleted = true;
  });
}

}  // namespace Rindle::Game
