/*
 * Drives one pupil through a cycle of ticks, trouble and tap reactions. RandomState arms a tick
 * that either returns to normal and re-arms, or starts trouble and leaves re-arming to OnComplete.
 * OnClick plays a reaction according to isTrouble and calls the teacher, and OnComplete brings the
 * pupil back to normal. The static tipsShowed is shared by all pupils, so the hint is not repeated
 * for each of them.
 */
#include "Scripts/Game/Testing/Student.h"

#include <map>

#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Game/Testing/Teacher.h"
#include "Scripts/Manager/SoundManager.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Game {

std::string Student::CaughtSound(std::string objectName) {
  static const std::map<std::string, std::string> sounds = {
      {"jiao_g1", "小狗被抓"},   {"jiao_h1", "猴子被抓"},   {"jiao_lu1", "小鹿被抓"},
      {"jiao_mao1", "小猫被抓"}, {"jiao_niao1", "小鸟被抓"}, {"jiao_shi1", "狮子被抓"},
  };
  // Instantiated names may carry the suffix more than once. "jiao_g1(Clone)" loses its last 7
  // characters and is found as "jiao_g1".
  for (std::size_t at = objectName.find("(Clone)"); at != std::string::npos; at = objectName.find("(Clone)"))
    objectName.erase(at, 7);
  auto it = sounds.find(objectName);
  return it == sounds.end() ? std::string() : it->second;
}

void Student::Start() {
  armature = gameObject()->GetComponent<engine::ArmatureComponent>();
  button = gameObject()->GetComponent<ToolsByTovik::MyCustomUI::MyButton_Game>();
  engine::Ref<Student> self(this);
  if (button)
    button->onClick.AddListener([self] {
      if (self) self->OnClick();
    });
  if (armature)
    m_completeListener = armature->AddDBEventListener(
        engine::EventObject::COMPLETE, [self](const std::string&, const engine::EventObject& e) {
          if (self) self->OnComplete(e.animationState.name);
        });
  else
    engine::Log::Error("Student: " + gameObject()->name() + " has no armature");
  RandomState();
}

void Student::OnDestroy() {
  timer = timer.Kill();
  // The listener id stays 0 until one is added, and then there is nothing to remove.
  if (armature && m_completeListener) armature->RemoveDBEventListener(engine::EventObject::COMPLETE, m_completeListener);
}

void Student::RandomState() {
  timer = timer.Kill();
  engine::Ref<Student> self(this);
  timer = ToolsByTovik::Timer::Timer::Creator(TickSeconds, nullptr).SetCallBack([self] {
    Student* s = self.get();
    if (!s) return;
    // The draw is one of 0 to 3, and only 0 starts trouble.
    if (engine::Random::Range(0, 4) == 0) {
      s->MakeTrouble();
    } else {
      s->NormalState();
      s->RandomState();
    }
  });
}

void Student::NormalState() {
  isTrouble = false;
  if (armature) armature->animation().Play("hd", -1);
}

void Student::MakeTrouble() {
  isTrouble = true;
  // The bound 3 must match the size of troubleStateNames. "zuobi" is the one state without a sound
  // below.
  const std::string& state = troubleStateNames[static_cast<std::size_t>(engine::Random::Range(0, 3))];
  if (armature) armature->animation().Play(state, -1);
  auto* sounds = Manager::SoundManager::Instance();
  if (state == "guilian") sounds->Play("4鬼脸");
  if (state == "tushe") sounds->Play("5吐舌头");
  if (!tipsShowed) Tips();
}

void Student::Tips() {
  // The stored preference is read only while the static flag is false; once it is true MakeTrouble
  // no longer calls this.
  tipsShowed = engine::PlayerPrefs::GetInt(TipsKey, 0) != 0;
  if (tipsShowed) return;
  Teacher* teacher = Teacher::Ins();
  if (!teacher || !teacher->tips) {
    // Shown the next time, once the picture is there.
    engine::Log::Error("Student: the hint picture is not there; no hint this time");
    return;
  }
  // Teacher::ObservingStudents finds the hint by this exact name to destroy it, so the two strings
  // must agree.
  engine::GameObject* go = engine::GameObject::Create("tip");
  go->transform()->SetPosition(transform()->position());
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(teacher->tips);
  renderer->SetSortingOrder(50);
  engine::DOScale(go->transform(), 0.5f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
  tip = go;
  // Set only after the picture has been created, so a failed attempt does not use up the hint.
  tipsShowed = true;
  engine::PlayerPrefs::SetInt(TipsKey, 1);
}

void Student::OnClick() {
  if (!armature) return;
  const std::string& last = armature->animation().lastAnimationName();
  if (last == "ganga" || last == "wenhao") return;
  // Played once, so that it completes and OnComplete can take over. isTrouble keeps its value
  // until then, and the teacher call and sounds below depend on it.
  armature->animation().Play(isTrouble ? "ganga" : "wenhao", 1);
  if (Teacher* teacher = Teacher::Ins()) teacher->ObservingStudents(isTrouble);
  auto* sounds = Manager::SoundManager::Instance();
  if (!isTrouble) {
    sounds->Play("1疑问");
    return;
  }
  sounds->Play("3尴尬");
  NuboConsole::Log("armature.name" + gameObject()->name());
  const std::string caught = CaughtSound(gameObject()->name());
  if (!caught.empty()) sounds->Play(caught);
}

void Student::OnComplete(const std::string& animation) {
  // Replaces a tick still pending from before the tap, so the pupil gets a full 2.5 seconds from
  // here.
  RandomState();
  NormalState();
  // An angry teacher arms no leave timer of its own, so this call sends it away.
  if (animation == "ganga")
    if (Teacher* teacher = Teacher::Ins()) teacher->Leave();
}

}  // namespace Rindle::Game
