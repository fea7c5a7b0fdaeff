// The classroom test on the shipped scene: the pupils' reactions to a tap and the teacher's walks
// (caught, not caught, taps while the teacher is angry), the hint shown once per device, the 30 s
// end through the interstitial with the sound group unloaded, and no timer of the game left to
// act once the scene is gone.
#include "MiniGameFixture.h"
#include "Scripts/Game/Testing/Student.h"
#include "Scripts/Game/Testing/Teacher.h"
#include "Scripts/Manager/EffectManager.h"
#include "engine/animation/Armature.h"
#include "engine/time/Time.h"

namespace minigames_test {
namespace {

using Rindle::Game::Student;
using Rindle::Game::Teacher;

int TableCopies(const std::string& sound) {
  int n = 0;
  for (const auto& info : Rindle::Manager::SoundManager::Instance()->allInfos) n += info.name == sound;
  return n;
}

class ClassroomTest : public MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    Student::tipsShowed = false;
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    Student::tipsShowed = false;
    MiniGameFixture::TearDown();
  }
  void Start(bool mapRun = false) {
    Enter("testing", mapRun);
    teacher = Teacher::Ins();
    ASSERT_NE(teacher, nullptr);
    pupils = engine::FindObjectsOfType<Student>();
    ASSERT_EQ(pupils.size(), 6u);
    for (Student* s : pupils) ASSERT_TRUE(s->armature) << s->gameObject()->name();
    // Quiet pupils: no tick of their own during a test unless it asks for one.
    for (Student* s : pupils) s->timer = s->timer.Kill();
  }
  static std::string Anim(engine::ArmatureComponent* a) { return a->animation().lastAnimationName(); }
  std::string TeacherAnim() const { return Anim(teacher->armature.get()); }
  engine::Vector3 Place(int n) const { return teacher->points[static_cast<std::size_t>(n - 1)]->localPosition(); }
  // The watching place of the current visit's side.
  engine::Vector3 Watch() const { return Place(teacher->random == 1 ? 1 : 3); }
  engine::Vector3 Away() const { return Place(teacher->random == 1 ? 2 : 4); }
  engine::Vector3 TeacherAt() const { return teacher->transform()->localPosition(); }

  Teacher* teacher = nullptr;
  std::vector<Student*> pupils;
};

// A caught pupil: "ganga" and its animal's sound; the teacher walks in, is angry until the
// embarrassment ends, then walks out. Taps on others meanwhile turn the rabbit's head only.
TEST_F(ClassroomTest, AMisbehavingPupilIsCaughtAndTheAngryTeacherLeavesWhenItsEmbarrassmentEnds) {
  Start();
  Student* culprit = pupils[0];
  Student* other = pupils[1];
  culprit->MakeTrouble();
  ASSERT_TRUE(culprit->isTrouble);
  culprit->OnClick();
  EXPECT_EQ(Anim(culprit->armature.get()), "ganga");
  const std::string caught = Student::CaughtSound(culprit->gameObject()->name());
  ASSERT_FALSE(caught.empty()) << culprit->gameObject()->name();
  EXPECT_TRUE(Playing(caught));
  EXPECT_TRUE(Playing("3尴尬"));
  EXPECT_EQ(TeacherAnim(), "zou2");
  EXPECT_FALSE(teacher->isCompleted);

  Seconds(0.6f);
  EXPECT_EQ(TeacherAt(), Watch());
  EXPECT_EQ(TeacherAnim(), "shengqi");
  other->OnClick();
  EXPECT_EQ(Anim(other->armature.get()), "wenhao");
  EXPECT_TRUE(Playing("6兔子回头"));
  Seconds(0.3f);
  EXPECT_EQ(TeacherAt(), Watch()) << "an angry teacher moved for another tap";
  EXPECT_EQ(TeacherAnim(), "shengqi");

  Seconds(0.9f);  // "ganga" lasts 1.6 s
  EXPECT_EQ(TeacherAnim(), "zou1");
  EXPECT_EQ(Anim(culprit->armature.get()), "hd");
  EXPECT_FALSE(culprit->isTrouble);
  Seconds(0.6f);
  EXPECT_EQ(TeacherAt(), Away());
  EXPECT_TRUE(teacher->isCompleted);
}

// A well-behaved pupil: "wenhao" and "1疑问"; the teacher leaves 0.4 s after arriving; a tap while
// the reaction plays changes nothing; a tap while the teacher walks out turns it back on the same
// side.
TEST_F(ClassroomTest, AWellBehavedPupilOnlyWondersAndTheTeacherLooksBriefly) {
  Start();
  Student* pupil = pupils[2];
  pupil->NormalState();
  pupil->OnClick();
  EXPECT_EQ(Anim(pupil->armature.get()), "wenhao");
  EXPECT_TRUE(Playing("1疑问"));
  const int side = teacher->random;
  Seconds(0.55f);
  EXPECT_EQ(TeacherAt(), Watch());
  EXPECT_EQ(TeacherAnim(), "zou2");
  pupil->OnClick();  // its reaction still plays: ignored
  EXPECT_TRUE(teacher->timer != nullptr) << "the ignored tap reached the teacher";
  Seconds(0.45f);
  EXPECT_EQ(TeacherAnim(), "zou1");
  EXPECT_FALSE(teacher->isCompleted);

  Seconds(0.2f);  // walking out; the reaction is over
  pupils[3]->OnClick();
  EXPECT_EQ(teacher->random, side) << "a teacher called back while walking keeps its side";
  EXPECT_EQ(TeacherAnim(), "zou2");
  Seconds(0.55f);
  EXPECT_EQ(TeacherAt(), Watch());
}

// The hint shows over the first misbehaving pupil only when the preference is absent or 0, is
// removed when the teacher is called, and never shows again.
TEST_F(ClassroomTest, TheHintShowsOncePerDevice) {
  struct Case {
    const char* name;
    int stored;  // -1: absent
    bool shows;
  };
  for (const Case c : {Case{"absent", -1, true}, Case{"zero", 0, true}, Case{"set", 1, false}}) {
    SCOPED_TRACE(c.name);
    engine::PlayerPrefs::DeleteAll();
    if (c.stored >= 0) engine::PlayerPrefs::SetInt("tipsShowed", c.stored);
    Student::tipsShowed = false;
    Start();
    RunUntil([&] { return teacher->tips != nullptr; }, 30);
    pupils[0]->MakeTrouble();
    engine::GameObject* tip = engine::GameObject::Find("tip");
    EXPECT_EQ(tip != nullptr, c.shows);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tipsShowed", 0), c.shows ? 1 : c.stored < 0 ? 0 : c.stored);
    pupils[1]->MakeTrouble();
    int tips = 0;
    for (auto* r : engine::FindObjectsOfType<engine::SpriteRenderer>()) tips += r->gameObject()->name() == "tip";
    EXPECT_EQ(tips, c.shows ? 1 : 0) << "a second hint";
    pupils[0]->OnClick();
    Run(1);
    EXPECT_EQ(engine::GameObject::Find("tip"), nullptr);
    Click("Canvas/Button");
    RunUntil([&] { return Active() == "ClassRoom" && Idle(); });
  }
}

// No tap at all: the bar fills over 30 s, the victory shows and the game leaves through the
// interstitial with its sound group unloaded; entering again loads one copy of the group.
TEST_F(ClassroomTest, UntouchedTheTestEndsAfterThirtySecondsAndUnloadsItsGroup) {
  Rindle::Manager::SoundManager::Instance()->Load("Game/testing");  // a second load adds nothing
  Start();
  EXPECT_EQ(TableCopies("小狗被抓"), 1);
  engine::Time::SetTimeScale(3.0f);
  Seconds(29.5f / 3.0f);
  EXPECT_EQ(teacher->info, nullptr);
  RunUntil([&] { return teacher->info != nullptr; }, 120);
  ASSERT_NE(teacher->info, nullptr);
  EXPECT_FLOAT_EQ(teacher->progressBar->Value(), 1.0f);
  EXPECT_EQ(ads, 0) << "the interstitial comes when the effect stops";
  engine::Time::SetTimeScale(1.0f);
  RunUntil([&] { return lm->TargetScene() != "testing"; }, 600);
  EXPECT_EQ(ads, 1);
  EXPECT_EQ(lm->TargetScene(), "ClassRoom");
  EXPECT_EQ(TableCopies("小狗被抓"), 0) << "the group stays loaded after the win";
  EXPECT_TRUE(Sent("退出教室小游戏！"));
}

// Back during play: the scene goes, and neither the pupils' ticks, the teacher's walks and look
// nor the 30 s timer act afterwards (no victory in the room, no second interstitial).
TEST_F(ClassroomTest, BackDuringPlayLeavesNothingToFire) {
  Start();
  for (Student* s : pupils) s->RandomState();
  pupils[0]->NormalState();
  pupils[0]->OnClick();  // the teacher walks in and will look for 0.4 s
  Seconds(0.6f);
  Click("Canvas/Button");
  Click("Canvas/Button");
  RunUntil([&] { return Active() == "ClassRoom" && Idle(); });
  ASSERT_EQ(Active(), "ClassRoom");
  EXPECT_EQ(Teacher::Ins(), nullptr);
  engine::Time::SetTimeScale(10.0f);
  Seconds(32.0f / 10.0f);
  EXPECT_EQ(ads, 1);
  EXPECT_EQ(lm->TargetScene(), "ClassRoom");
  for (const auto& info : Rindle::Manager::EffectManager::Instance()->FindAllActiveEffect())
    EXPECT_NE(info->name, MiniGameFrame::VictoryEffect);
}

}  // namespace
}  // namespace minigames_test
