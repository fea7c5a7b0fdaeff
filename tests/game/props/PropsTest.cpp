// The props on small objects of their own: the states they switch and keep, the pictures they
// cycle, the beaker's colour mixing, the stains' cleaning, the chameleon and its food, and what
// each leaves behind when its object goes.
#include <cmath>

#include "PropsFixture.h"
#include "Scripts/Component/ArtClassRoom/LizardComponent.h"
#include "Scripts/Component/ChangeShapeComponent.h"
#include "Scripts/Component/CommonComponent.h"
#include "Scripts/Component/Container/CommonContainer.h"
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Model/Unit/RoomUnits.h"
#include "Scripts/Other/Alarm.h"
#include "Scripts/Other/ArtClassStain.h"
#include "Scripts/Other/Beaker.h"
#include "Scripts/Other/Broom.h"
#include "Scripts/Other/Cabinet.h"
#include "Scripts/Other/CleanUpStain.h"
#include "Scripts/Other/DBAnimation.h"
#include "Scripts/Other/Microwaver.h"
#include "Scripts/Other/PictureFrame.h"
#include "Scripts/Other/ScreenAnim.h"
#include "Scripts/Other/Tellurian.h"
#include "Scripts/Other/TestTube.h"
#include "Scripts/Other/Toggle.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/tween/DOTween.h"

namespace props_test {
namespace {

using Rindle::Component::CommonComponent;
using Rindle::Component::Container::CommonContainer;
using Rindle::Component::Container::ContainerComponent;
using Rindle::Manager::EffectManager;
using Rindle::Other::Prop;

// Runs each prop against the live managers of a game sitting on the town map, while the prop
// itself hangs on a bare object from Make, so a test controls its pictures, position and stored
// values exactly. Tests raise the object's events by hand and read back the renderer, the collider
// and jObject. Two groups of checks enter a real room instead, where the shipped objects are
// needed.
class RoomPropsTest : public PropsFixture {
 protected:
  void SetUp() override {
    PropsFixture::SetUp();
    StartOnMap();
    // The effects and the common sounds have all arrived.
    RunUntil([] {
      // One prefab still missing keeps the wait going. RunUntil gives up after 900 frames without
      // failing, so a prefab that never arrives shows up later, in the test that needs its effect.
      for (auto& [name, prefab] : EffectManager::Instance()->prefabInfos)
        if (!prefab->prefab) return false;
      return true;
    });
    // The sounds are not polled like the prefabs; they get a fixed second.
    Seconds(1.0f);
  }

  // A room object of kind T with `faces` pictures of its own, at (x, y).
  template <class T = CommonComponent>
  T* Make(const std::string& name, int faces = 1, engine::Vector3 at = {0, 0, 0}) {
    // The renderer and collider go on before T, so they are already there for whatever T looks up
    // on its object as it is added.
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<engine::SpriteRenderer>();
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize({1, 1, 0.2f});
    T* c = go->AddComponent<T>();
    c->data = std::make_shared<Rindle::Model::BaseData>();
    c->data->name = name;
    // The counter keeps ids apart when a test makes several objects of one name: three stains in a
    // row become 污渍_0, 污渍_1 and 污渍_2.
    c->data->instanceId = name + "_" + std::to_string(m_made++);
    // The pictures are listed but none is put on the renderer, so Face gives -1 until a prop or
    // the test sets one. With faces = 0 the list stays empty, which is how the no-picture cases
    // are made.
    for (int i = 0; i < faces; ++i)
      c->sprites.push_back(engine::Sprite::CreatePlaceholder(name + std::to_string(i), {100, 100}));
    return c;
  }
  // `at` is relative to the parent, unlike Make's `at`, which is a world position.
  static engine::GameObject* Child(BaseComponent* c, const std::string& name, engine::Vector3 at = {0, 0, 0}) {
    auto* go = engine::GameObject::Create(name, c->transform());
    go->transform()->SetLocalPosition(at);
    return go;
  }
  // Gives the index in c's own pictures of the sprite that `r` shows, or that c's renderer shows
  // when `r` is null. -1 means no sprite at all and -2 a sprite that is not one of c's, so a wrong
  // picture is not mistaken for an empty one.
  static int Face(BaseComponent* c, engine::SpriteRenderer* r = nullptr) {
    if (!r) r = c->Renderer();
    for (size_t i = 0; i < c->sprites.size(); ++i)
      if (r->sprite() == c->sprites[i]) return static_cast<int>(i);
    return r->sprite() ? -2 : -1;
  }
  // Runs one frame after asking for the destruction, so the checks that follow see the props
  // already torn down. `c` must not be used afterwards.
  void Destroy(BaseComponent* c) {
    engine::Object::Destroy(c->gameObject());
    Run(1);
  }

  int m_made = 0;
};

// ---- toggled furniture --------------------------------------------------------------------------

TEST_F(RoomPropsTest, CabinetStartsClosedAndShowsWhatComesInOnlyWhileOpen) {
  struct Case {
    int faces;
    int closedFace, openFace;  // -1: no picture
  };
  // With two pictures, 1 is the closed face and 0 the open one. With a single picture, 0 is the
  // closed face and opening leaves the renderer with no sprite.
  for (const Case& k : {Case{2, 1, 0}, Case{1, 0, -1}}) {
    SCOPED_TRACE(k.faces);
    auto* box = Make<CommonContainer>("柜子", k.faces);
    // An off-centre x and y let the check on x below show that closing shifts the collider in z
    // and leaves the rest of its centre alone.
    box->boxCollider->SetCenter({0.3f, 0.4f, 0});
    auto* inside = Make("里面");
    box->children.emplace_back(inside);
    auto cabinet = Prop::Make<Rindle::Other::Cabinet>(box);
    Run(1);
    // No room is loaded here, so the hiding of the loading view is raised by hand before the
    // closed state is checked.
    LoadingManager::Instance()->hideViewEvent.Invoke();
    EXPECT_EQ(Face(box), k.closedFace);
    EXPECT_NEAR(box->boxCollider->center().z, -1, 1e-5);
    EXPECT_NEAR(box->boxCollider->center().x, 0.3f, 1e-5);
    EXPECT_FALSE(inside->gameObject()->activeSelf());
    EXPECT_EQ(box->state, ContainerComponent::ContainerState::Off);
    auto* late = Make("后来的");
    box->onComeIn.Invoke(late);
    EXPECT_FALSE(late->gameObject()->activeSelf()) << "comes in while closed: hidden";

    Up(box);
    EXPECT_EQ(Face(box), k.openFace);
    EXPECT_NEAR(box->boxCollider->center().z, 1, 1e-5);
    EXPECT_TRUE(inside->gameObject()->activeSelf());
    EXPECT_EQ(box->state, ContainerComponent::ContainerState::On);
    EXPECT_EQ(box->jObject["mcss"], true);
    auto* later = Make("再后来的");
    // Switched off first, because Make leaves objects active: being active afterwards can then
    // come only from entering the open cabinet.
    later->gameObject()->SetActive(false);
    box->onComeIn.Invoke(later);
    EXPECT_TRUE(later->gameObject()->activeSelf());
  }
}

// Follows "spos", the stored rest height, through its cases: written when missing, restored when
// the object is a little off it, replaced when the object is far from it, and taken anew after a
// carry.
TEST_F(RoomPropsTest, ToggleKeepsItsRestHeightAndNeverJumpsBackAfterACarry) {
  auto* chalk = Make("粉笔");
  chalk->transform()->SetLocalPosition({1, 2, 0});
  auto first = Prop::Make<Rindle::Other::Toggle>(chalk);
  EXPECT_NEAR(chalk->jObject["spos"].get<float>(), 2.0f, 1e-5) << "a missing rest height is written";
  EXPECT_FALSE(first->IsActive());

  // A later visit restores the stored height before any bobbing.
  auto* again = Make("粉笔");
  // 0.1 above the stored 2.0 counts as a bob that was cut short, so the height goes back to 2.0.
  // The next object lies 3 units from the same stored height, so its own -1.0 becomes the rest
  // instead.
  again->transform()->SetLocalPosition({1, 2.1f, 0});  // left mid-bob
  again->jObject["spos"] = 2.0f;
  auto second = Prop::Make<Rindle::Other::Toggle>(again);
  EXPECT_NEAR(again->LocalPosition().y, 2.0f, 1e-5);

  // Stored far from its rest height, a tool was put there since the rest was taken: it stays.
  auto* moved = Make("粉笔");
  moved->transform()->SetLocalPosition({4, -1.0f, 0});
  moved->jObject["spos"] = 2.0f;
  Prop::Make<Rindle::Other::Toggle>(moved);
  EXPECT_NEAR(moved->LocalPosition().y, -1.0f, 1e-5);
  EXPECT_NEAR(moved->jObject["spos"].get<float>(), -1.0f, 1e-5);

  second->SetIsActive(true);
  Seconds(0.5f);
  EXPECT_GT(again->LocalPosition().y, 2.01f) << "bobbing up";
  // The object is above 2.01 at this moment. The return to 2.0 below shows that a second
  // activation does not take the mid-bob height as the new rest.
  second->SetIsActive(true);  // restarts from where it is
  EXPECT_TRUE(again->MoveTween().IsActive());
  second->SetIsActive(false);
  // No frame runs between switching off and this check, so the height has to be set directly and
  // not eased by a tween.
  EXPECT_NEAR(again->LocalPosition().y, 2.0f, 1e-5) << "back at rest at once";
  EXPECT_FALSE(again->MoveTween().IsActive());

  // Carried across the room while chosen: it stops bobbing, and once put down it rests there.
  second->SetIsActive(true);
  again->onTouchMove.Invoke(&m_finger);
  EXPECT_FALSE(again->MoveTween().IsActive()) << "no bob while carried";
  again->SetLocalPosition({8, -1, 0});
  // The placement tween must be in place before the finger lifts. The rest height is then taken
  // from its end, -1.5, and not from -1, where the drop began; the 0.4 s run below outlasts its
  // 0.3 s.
  again->SetMoveTween(engine::DOLocalMove(again->transform(), {8, -1.5f, 0}, 0.3f));  // the drop's placement
  again->onTouchUp.Invoke(&m_finger);
  Seconds(0.4f);
  EXPECT_NEAR(again->LocalPosition().x, 8, 1e-4);
  EXPECT_NEAR(again->jObject["spos"].get<float>(), -1.5f, 1e-4) << "rests where it was put";
  EXPECT_TRUE(again->MoveTween().IsActive()) << "bobs there";
  second->SetIsActive(false);
  EXPECT_NEAR(again->LocalPosition().x, 8, 1e-4) << "not sent back across the room";
  EXPECT_NEAR(again->LocalPosition().y, -1.5f, 1e-4);
}

TEST_F(RoomPropsTest, PictureFrameCyclesAndKeepsItsPicture) {
  auto* photo = Make("照片", 3);
  auto frame = Prop::Make<Rindle::Other::PictureFrame>(photo, -1, std::nullopt);
  // The index starts at 0 and steps modulo the three pictures: 1, 2, back to 0, then 1 again.
  for (int expected : {1, 2, 0, 1}) {
    Up(photo);
    EXPECT_EQ(Face(photo), expected);
    EXPECT_EQ(photo->jObject["pfIndex"], expected);
  }
  // Restored when the pictures are there; an index past them leaves the loaded picture.
  struct Case {
    int stored, shown;
  };
  for (const Case& k : {Case{2, 2}, Case{3, 0}, Case{-1, 0}}) {
    auto* again = Make("照片", 3);
    // Picture 0 is shown beforehand so that a rejected index, 3 or -1 with valid ones 0 to 2, can
    // be seen to leave it in place; otherwise Face would give -1.
    again->Renderer()->SetSprite(again->sprites[0]);
    again->jObject["pfIndex"] = k.stored;
    Prop::Make<Rindle::Other::PictureFrame>(again, -1, std::nullopt);
    // Restoring waits for this event. Make fills in the pictures without loading anything, so the
    // test has to raise it.
    again->loadedCompleted.Invoke();
    EXPECT_EQ(Face(again), k.shown) << k.stored;
  }
  // No pictures: taps do nothing.
  auto* blank = Make("空", 0);
  Prop::Make<Rindle::Other::PictureFrame>(blank, -1, std::nullopt);
  Up(blank);
  EXPECT_FALSE(blank->jObject.contains("pfIndex"));
}

// ---- the laboratory's screen, beaker and tubes ---------------------------------------------------

TEST_F(RoomPropsTest, ScreenBlinksThenShowsItsStillsAndRestoresTheStoredOne) {
  auto* screen = Make("屏幕", 4);
  auto anim = Prop::Make<Rindle::Other::ScreenAnim>(screen);
  screen->loadedCompleted.Invoke();
  EXPECT_TRUE(anim->isPlaying);
  // The index wraps from 3 to 1, not to 0: 2 and 3 stand for the still pictures and 1 for the
  // blinking, so the first press on a blinking screen stores 2.
  for (int stored : {2, 3, 1}) {
    Down(screen);
    EXPECT_EQ(screen->jObject["index"], stored);
  }
  EXPECT_TRUE(anim->isPlaying) << "the fourth step blinks again";
  Seconds(2.0f);  // the blinking shows sprite 1 now and then, sprite 0 otherwise
  EXPECT_LE(Face(screen), 1);

  // The index stored under "index" comes back, clamped to the pictures.
  struct Case {
    int stored, faces, shown;
    bool blinking;
  };
  // With four pictures a stored 9 is clamped to 3, the last one. A stored 0 means blinking. A
  // shown of -1 skips the picture check, since a blinking screen's picture depends on the moment
  // and an empty list has none.
  for (const Case& k : {Case{3, 4, 3, false}, Case{9, 4, 3, false}, Case{0, 4, -1, true}, Case{2, 0, -1, false}}) {
    SCOPED_TRACE(k.stored);
    auto* again = Make("屏幕", k.faces);
    again->jObject["index"] = k.stored;
    auto a = Prop::Make<Rindle::Other::ScreenAnim>(again);
    again->loadedCompleted.Invoke();
    EXPECT_EQ(a->isPlaying, k.blinking);
    if (k.shown >= 0) {
      EXPECT_EQ(Face(again), k.shown);
    }
    Down(again);  // no pictures: nothing to step through
  }
}

TEST_F(RoomPropsTest, BeakerMixingTable) {
  using Rindle::Other::Beaker;
  struct Case {
    const char* first;
    const char* second;
    int mixEntry;  // -1: the second does not pour
  };
  EXPECT_EQ(Beaker::ColorIndex("黄"), 0);
  EXPECT_EQ(Beaker::ColorIndex("粉"), 1);
  EXPECT_EQ(Beaker::ColorIndex("蓝"), 2);
  // An unknown colour gives -1, the same value testTube1 holds while no first colour is in the
  // glass.
  EXPECT_EQ(Beaker::ColorIndex("红"), -1);
  // Entries 3 to 5 hold the mixes, and each pair here lands on the sum of its two indexes plus 2:
  // 0 and 1 give 3, 0 and 2 give 4, 1 and 2 give 5. The last case swaps the order of the second to
  // show that order does not matter.
  for (const Case& k : {Case{"黄", "粉", 3}, Case{"黄", "蓝", 4}, Case{"粉", "蓝", 5}, Case{"蓝", "黄", 4}}) {
    SCOPED_TRACE(std::string(k.first) + k.second);
    const auto mixed = ToolsByTovik::MyTools::TryParseHtmlString(Beaker::htmlColors()[k.mixEntry]);
    const auto got = Beaker::MixedColor(Beaker::ColorIndex(k.first), Beaker::ColorIndex(k.second));
    EXPECT_NEAR(got.r, mixed.r, 1e-4);
    EXPECT_NEAR(got.g, mixed.g, 1e-4);
    EXPECT_NEAR(got.b, mixed.b, 1e-4);
  }
  // The loop reads its expected colours from the same table that it tests, so this line is what
  // ties one entry to a fixed value.
  EXPECT_EQ(Beaker::htmlColors()[3], "#FF7F15");
}

TEST_F(RoomPropsTest, BeakerPoursMixesReactsAndEmpties) {
  using Rindle::Other::Beaker;
  auto* glass = Make("烧杯", 1, {0, 0, 0});
  // The beaker works on children found by these names, so they are built before it is made.
  auto* liquid = Child(glass, "liquid")->AddComponent<engine::SpriteRenderer>();
  Child(glass, "mask", {0, -0.7f, 0});
  Child(glass, "point1", {-0.5f, 1, 0});
  Child(glass, "point2", {0.5f, 1, 0});
  auto beaker = Prop::Make<Beaker>(glass);
  ASSERT_EQ(Beaker::instance, beaker.get());
  EXPECT_NEAR(liquid->color().a, 0, 1e-5) << "empty at first";

  // The nearer point, point2 at (0.5, 1), is about 3.2 away from (3, 3). The next try lies exactly
  // 1.5 above point1 and is refused too, so the limit is strict; the third is 0.4 away and pours.
  EXPECT_FALSE(beaker->ShowEffect(engine::Vector2{3, 3}, "黄")) << "1.5 or more from both points";
  EXPECT_FALSE(beaker->ShowEffect(engine::Vector2{-0.5f, 2.5f}, "黄")) << "exactly 1.5 away";
  EXPECT_TRUE(beaker->ShowEffect(engine::Vector2{-0.5f, 1.4f}, "黄"));
  Seconds(0.4f);
  // A pour lifts the mask from its empty height of -0.7 to -0.34 within the 0.4 s.
  EXPECT_NEAR(glass->transform()->Find("mask")->localPosition().y, -0.34f, 1e-3);
  // The overload without a position reports that a pour has ended. Only then is the colour
  // recorded in testTube1; the overload with a position decides whether to pour and starts the
  // rise.
  beaker->ShowEffect(std::string("黄"));
  EXPECT_EQ(beaker->testTube1, 0);
  EXPECT_FALSE(beaker->ShowEffect(engine::Vector2{0.5f, 1}, "黄")) << "the same colour does not pour again";
  EXPECT_TRUE(beaker->ShowEffect(engine::Vector2{0.5f, 1}, "粉"));
  Seconds(0.4f);
  const auto orange = ToolsByTovik::MyTools::TryParseHtmlString("#FF7F15");
  // 黄 and 粉 are indexes 0 and 1, so the liquid takes mix entry 3, whose green is 7F, or 127/255,
  // about 0.498.
  EXPECT_NEAR(liquid->color().g, orange.g, 1e-3);
  beaker->ShowEffect(std::string("粉"));  // the pour ends: the reaction
  // The result equals the sum of the two colour indexes in both reactions of this test: 0 + 1 = 1
  // here and 1 + 2 = 3 below. The glass is emptied in the same call, as no frame runs before the
  // checks on the liquid and the mask.
  EXPECT_EQ(beaker->result, 1);
  EXPECT_TRUE(Heard("红+黄"));
  EXPECT_NEAR(liquid->color().a, 0, 1e-5);
  EXPECT_NEAR(glass->transform()->Find("mask")->localPosition().y, -0.7f, 1e-5);
  EXPECT_EQ(beaker->testTube1, -1) << "a third tube counts as a first colour";

  // No positions are given this time: the two end-of-pour reports alone are enough to bring about
  // a reaction.
  beaker->ShowEffect(std::string("粉"));
  beaker->ShowEffect(std::string("蓝"));
  EXPECT_EQ(beaker->result, 3);
  EXPECT_TRUE(Heard("蓝+红"));

  Destroy(glass);
  // The static pointer must be cleared with the object, or later users would reach a beaker that
  // is gone.
  EXPECT_EQ(Beaker::instance, nullptr);
}

TEST_F(RoomPropsTest, TestTubePoursNearTheBeakerAndShowsAgainWhenLetGo) {
  auto* glass = Make("烧杯");
  Child(glass, "liquid")->AddComponent<engine::SpriteRenderer>();
  Child(glass, "point1", {-0.5f, 1, 0});
  Child(glass, "point2", {0.5f, 1, 0});
  auto beaker = Prop::Make<Rindle::Other::Beaker>(glass);
  // At (5, 5) the tube is about 6 from the nearer pour point. Moving it to (0.5, 1.2) below brings
  // it 0.2 from point2, well inside the 1.5 reach.
  auto* tube = Make("实验室试管蓝", 1, {5, 5, 0});
  auto* pour = Child(tube, "pour")->AddComponent<engine::ArmatureComponent>();
  auto tt = Prop::Make<Rindle::Other::TestTube>(tube, "蓝");
  EXPECT_FALSE(pour->gameObject()->activeSelf());
  tube->onTouchMove.Invoke(&m_finger);
  EXPECT_FALSE(tt->isDone) << "far from the beaker";
  tube->transform()->SetPosition({0.5f, 1.2f, 0});
  tube->onTouchMove.Invoke(&m_finger);
  EXPECT_TRUE(tt->isDone);
  EXPECT_TRUE(pour->gameObject()->activeSelf());
  EXPECT_FALSE(tube->Renderer()->enabled());
  // No frame has run since the pour began, so its animation cannot have finished. Letting go swaps
  // the pouring figure for the tube's own picture again, and the beaker's first colour stays
  // unset.
  tube->onTouchUp.Invoke(&m_finger);
  EXPECT_FALSE(pour->gameObject()->activeSelf());
  EXPECT_TRUE(tube->Renderer()->enabled());
  EXPECT_EQ(beaker->testTube1, -1) << "an interrupted pour is never reported";
}

// ---- stains -------------------------------------------------------------------------------------

TEST_F(RoomPropsTest, BroomCleansOneShownStainPerTenthsOfSweepingEvenWhenHeldStill) {
  auto* unit = Rindle::Unit::NuboUnit::FindUnit<Rindle::Unit::ArtClassRoom>();
  ASSERT_NE(unit, nullptr);
  // Emptied so that the counts below cover just the stains made here; each ArtClassStain adds
  // itself to this list when it is made.
  unit->allStain.clear();
  auto* a = Make("污渍", 1, {2, 0, 0});
  auto* b = Make("污渍", 1, {2.2f, 0, 0});
  auto* far = Make("污渍", 1, {9, 0, 0});
  auto sa = Prop::Make<Rindle::Other::ArtClassStain>(a);
  auto sb = Prop::Make<Rindle::Other::ArtClassStain>(b);
  auto sf = Prop::Make<Rindle::Other::ArtClassStain>(far);
  ASSERT_EQ(unit->allStain.size(), 3u);
  EXPECT_NEAR(a->boxCollider->center().z, 10, 1e-5);

  auto* broom = Make("美术室扫帚", 1, {2.1f, 0.5f, 0});
  broom->data->canDrag = true;
  auto tools = std::make_shared<Rindle::Other::CleanUpStain::Tools>();
  tools->Add(engine::Ref<BaseComponent>(broom));
  auto cleaner = Prop::Make<Rindle::Other::CleanUpStain>(tools);

  // A painting stain shows one stain at random, growing in with the colour.
  Rindle::Core::BaseEvent paint("美术室涂画产生污渍", engine::Color(1, 0, 0, 0.5f));
  // Which stain a raise shows is random, so raises go on until both near ones are out, 40 at the
  // most. The far one may or may not appear on the way, which is why its state is remembered and
  // compared later.
  for (int i = 0; i < 40 && !(sa->IsShow() && sb->IsShow()); ++i) Rindle::Core::GlobalEventSystem::Invoke(paint);
  ASSERT_TRUE(sa->IsShow() && sb->IsShow());
  Seconds(0.6f);
  // Each stain has a full size of its own between 0.6 and 1. After 0.6 s the growing is over and
  // the transform has reached it.
  EXPECT_GE(sa->Scale(), 0.6f);
  EXPECT_LE(sa->Scale(), 1.0f);
  EXPECT_NEAR(a->transform()->localScale().x, sa->Scale(), 1e-4);
  EXPECT_NEAR(sa->TargetColor().a, 1, 1e-5) << "opaque, whatever the paint's alpha";
  const bool farShown = sf->IsShow();

  // Sweeping steps are the finger's samples: 0.3 s of them clean the first shown stain under it.
  auto touch = std::make_shared<Rindle::Manager::VTouch>();
  // Sweeping time is summed from the touch's deltaTime, not from frames, so raising the move event
  // by hand moves it on by 0.1 s a time with no frame run.
  touch->deltaTime = 0.1f;
  m_finger.touch = touch;
  // Reach is judged from the place point. The assertion makes sure it is within 0.5 of the stain
  // at (2, 0) before the sweep is tested; the broom's own position, (2.1, 0.5), is about 0.51 from
  // it.
  const engine::Vector3 place = broom->GetPlacePoint();
  ASSERT_LT(std::hypot(place.x - 2, place.y), 0.5f);
  for (int i = 0; i < 3; ++i) broom->onTouchMove.Invoke(&m_finger);
  EXPECT_TRUE(sa->IsShow()) << "0.3 s is not more than 0.3 s";
  broom->onTouchMove.Invoke(&m_finger);
  EXPECT_FALSE(sa->IsShow());
  EXPECT_TRUE(sb->IsShow()) << "one stain per sweep step";
  // The sum starts again after a cleaning, so the second stain also needs four samples: 0.3 s is
  // not enough and 0.4 s is.
  for (int i = 0; i < 4; ++i) broom->onTouchMove.Invoke(&m_finger);
  EXPECT_FALSE(sb->IsShow());
  EXPECT_EQ(sf->IsShow(), farShown) << "too far to reach";
  Seconds(0.6f);
  EXPECT_NEAR(a->transform()->localScale().x, 0, 1e-4);
  EXPECT_NEAR(a->Renderer()->color().a, 0, 1e-4);

  // A stain that goes leaves the list; the cleaner ends with the room.
  Destroy(far);
  EXPECT_EQ(unit->allStain.size(), 2u);
  // Leaving the room is announced by hand, since it was never entered. The cleaner must unbind
  // here, or the paint event would still call it after the room has gone.
  LoadingManager::Instance()->onDestroy.Invoke("ArtClassRoom", "Map");
  EXPECT_FALSE(Rindle::Core::GlobalEventSystem::HasEvent("美术室涂画产生污渍"));
}

// ---- touch-effect props -------------------------------------------------------------------------

TEST_F(RoomPropsTest, GlobeSpinsTwoSecondsFromTheLastTapWrapsItsStripsAndStopsWithTheGlobe) {
  auto* globe = Make("地球仪");
  Child(globe, "frame");
  auto* strip1 = Child(globe, "strip1", {-3.0f, 0, 0})->transform();
  auto* strip2 = Child(globe, "strip2", {1.0f, 0, 0})->transform();
  auto spin = Prop::Make<Rindle::Other::Tellurian>(globe);
  Up(globe);
  Seconds(1.0f);
  // A tap sets the two seconds afresh and does not add to what is left: the spin now ends at 3.0
  // s, so about 0.5 s remains at the check 2.5 s after the start.
  Up(globe);
  Seconds(1.5f);
  EXPECT_GT(spin->timer, 0) << "still spinning 2.5 s after the first tap";
  // At 0.6 units a second the strip goes from -3.0 to -3.2 in about 0.33 s and wraps. The
  // remaining 2.17 s take it from 5.744 to about 4.44.
  EXPECT_GT(strip1->localPosition().x, 4.0f) << "wrapped from -3.2 to 5.744";
  Seconds(0.7f);
  EXPECT_LE(spin->timer, 0);
  const float stopped = strip2->localPosition().x;
  // The other strip ends at 1.0 - 1.8 = -0.8, short of the wrap at -3.2, so its position measures
  // the whole spin. The 0.05 allows for frame steps.
  EXPECT_NEAR(stopped, 1.0f - 0.6f * 3.0f, 0.05f) << "three seconds in all";

  // Destroyed while spinning: the routine ends with it.
  Up(globe);
  Seconds(0.2f);
  Destroy(globe);
  EXPECT_FALSE(spin->move.isRunning());
  // Nothing is checked after this run; it gives a routine that had outlived the globe the chance
  // to touch the destroyed strips.
  Seconds(0.5f);
}

TEST_F(RoomPropsTest, AlarmRingsOncePerTapAndRestsAfterItsShake) {
  auto* bell = Make("警报器", 2);
  auto alarm = Prop::Make<Rindle::Other::Alarm>(bell, false);
  // The hammer is a separate object, made once the pictures are there, and shows picture 1.
  bell->loadedCompleted.Invoke();
  engine::GameObject* hammer = alarm->m_Obj.get();
  ASSERT_NE(hammer, nullptr);
  EXPECT_EQ(hammer->GetComponent<engine::SpriteRenderer>()->sprite(), bell->sprites[1]);
  EXPECT_NEAR(hammer->transform()->localPosition().y, -0.41f, 1e-5);
  Up(bell);
  Seconds(0.5f);
  Up(bell);  // ringing: ignored
  EXPECT_EQ(CountHeard("9上课铃"), 1);
  Seconds(0.8f);
  EXPECT_TRUE(alarm->m_IsDone);
  // The angle may read as just under 360 instead of 0; the remainder turns 359.9999 into -0.0001,
  // so both count as upright.
  EXPECT_NEAR(std::remainder(hammer->transform()->localEulerAngles().z, 360.0f), 0, 1e-3);
  EXPECT_EQ(alarm->sound, nullptr);
  Destroy(bell);
  EXPECT_EQ(alarm->m_Obj.get(), nullptr);
}

TEST_F(RoomPropsTest, ClosedEffectsAreForgottenAndStoppedOnesDoNotGrowThePool) {
  auto* broom = Make("扫帚_a");
  auto sweep = Prop::Make<Rindle::Other::Broom>(broom);
  Down(broom);
  ASSERT_NE(sweep->effect, nullptr);
  Up(broom);
  EXPECT_EQ(sweep->effect, nullptr) << "a closed effect's record is not kept";

  // Switching the office's wind on and off many times reuses the faded instances.
  Enter("OfficeRoom");
  BaseComponent* conditioner = Obj("办公室空调");
  // One full on and off, with time to fade, comes first so that the pool already holds a reusable
  // instance when its size is taken. Twenty more rounds may then add one at most, where a new
  // instance per round would add twenty.
  Up(conditioner);
  Up(conditioner);
  Seconds(2.0f);
  const size_t pool = EffectManager::Instance()->effectInfos.size();
  for (int i = 0; i < 20; ++i) {
    Up(conditioner);
    Seconds(0.2f);
    Up(conditioner);
    Seconds(2.0f);
  }
  EXPECT_LE(EffectManager::Instance()->effectInfos.size(), pool + 1);
}

TEST_F(RoomPropsTest, ASpeakerWhoseSoundCannotPlayCountsAsOff) {
  Enter("MusicRoom");
  auto* sounds = Rindle::Manager::SoundManager::Instance();
  // The clip is taken out after the room has loaded, so the speaker is complete but its sound
  // cannot start. Erasing gives the next iterator, which keeps the loop valid.
  for (auto it = sounds->allClips.begin(); it != sounds->allClips.end();)
    it = it->first.name == "6音箱" ? sounds->allClips.erase(it) : std::next(it);
  BaseComponent* speaker = Obj("音乐室音箱");
  Up(speaker);
  Up(speaker);
  // Each touch tried to switch it on: it never counted as on, so the second did not switch off.
  EXPECT_EQ(CountHeard("6音箱"), 2);
}

// ---- appliances ---------------------------------------------------------------------------------

TEST_F(RoomPropsTest, MicrowaveKeepsItsDoorAndItsTimerEndsWithIt) {
  auto* oven = Make<CommonContainer>("微波炉", 3);
  auto* cover = Child(oven, "cover")->AddComponent<engine::SpriteRenderer>();
  auto* fire = Child(oven, "fire");
  // Stored before the prop is made, but the door is restored only at loadedCompleted, once the
  // cover's pictures can be set: 2 is the open cover and 1 the closed one.
  oven->jObject["Open"] = true;
  auto micro = Prop::Make<Rindle::Other::Microwaver>(oven);
  EXPECT_FALSE(fire->activeSelf());
  oven->loadedCompleted.Invoke();
  EXPECT_TRUE(micro->open) << "restored from \"Open\"";
  EXPECT_EQ(cover->sprite(), oven->sprites[2]);
  EXPECT_TRUE(oven->data->use);

  // Closing it empty: no glow, no puff.
  Up(oven);
  EXPECT_FALSE(fire->activeSelf());
  EXPECT_EQ(cover->sprite(), oven->sprites[1]);
  EXPECT_EQ(oven->jObject["Open"], false);
  EXPECT_FALSE(oven->data->use);
  EXPECT_NEAR(oven->boxCollider->center().z, -3, 1e-5);

  // Closing it full and leaving within the second: nothing reaches the gone things.
  auto* bread = Make("面包");
  oven->children.emplace_back(bread);
  // The door is shut at this point, so the first tap opens it and the second closes it on the
  // bread, which lights the glow and starts the one-second timer.
  Up(oven);
  Up(oven);
  EXPECT_TRUE(fire->activeSelf());
  Destroy(bread);
  Destroy(oven);
  // The two destructions take a frame each, so the timer is still due. Running 1.2 s passes its
  // end, and an unchanged count means that no puff was made.
  const size_t effects = EffectManager::Instance()->FindAllActiveEffect().size();
  Seconds(1.2f);
  EXPECT_EQ(EffectManager::Instance()->FindAllActiveEffect().size(), effects);
}

// ---- skeletal animation wrapper -----------------------------------------------------------------

TEST_F(RoomPropsTest, AnimationWrapperHearsEveryCompletionUntilItsObjectGoes) {
  auto* ball = Make("灯球");
  auto* arm = ball->gameObject()->AddComponent<engine::ArmatureComponent>();
  // Shipped data is used because the wrapper needs real animations and a slot with more than one
  // display.
  auto data = engine::Resources::Load<engine::ArmatureData>("DragonBones/RoomObjects/OfficeRoom/Plant");
  ASSERT_NE(data, nullptr);
  arm->SetArmatureData(data);
  auto wrap = Prop::Make<Rindle::Other::DBAnimation>(ball);
  std::vector<std::string> heard;
  wrap->onCompleted.AddListener([&](const engine::EventObject& e) { heard.push_back(e.animationState.name); });
  wrap->Play("dj", 1);
  Seconds(1.0f);
  wrap->Play("dj", 1);
  Seconds(1.0f);
  // Two entries show that the wrapper goes on listening after the first completion.
  EXPECT_EQ(heard, (std::vector<std::string>{"dj", "dj"}));
  wrap->ChangeSkin("Penzai_9", 1);
  EXPECT_EQ(arm->armature()->GetSlot("Penzai_9")->pose().displayIndex, 1);
  wrap->GoToTime("hd", 1.0f);
  EXPECT_FALSE(wrap->IsPlaying());
  Destroy(ball);
  // The test still holds the wrapper, so it can be asked after its object has gone; the listeners,
  // including the one that refers to `heard`, must have been dropped by then.
  EXPECT_EQ(wrap->onCompleted.MethoCount(), 0);
  EXPECT_FALSE(wrap->IsPlaying());
}

// ---- the chameleon ------------------------------------------------------------------------------

TEST_F(RoomPropsTest, ChameleonCyclesItsColoursAndTakesTheMorselsOncePerCarry) {
  Enter("ArtClassRoom");
  auto* lizard = dynamic_cast<Rindle::Component::LizardComponent*>(Obj("美术室蜥蜴"));
  ASSERT_NE(lizard, nullptr);
  // Taps walk the colours in this order, starting from hong as number 0.
  for (const char* colour : {"hong", "lv", "fen", "huang"}) {
    lizard->TouchUp();
    EXPECT_EQ(lizard->data->stateName, colour);
    EXPECT_EQ(lizard->uac->animation().lastAnimationName(), colour);
  }
  lizard->SaveData();
  EXPECT_EQ(lizard->jObject["stateName"], "huang");

  BaseComponent* food = Obj("美术室蜥蜴食物");
  ASSERT_EQ(static_cast<BaseComponent*>(lizard->lizardFood.get()), food) << "the announcement named the food";
  engine::Transform* morsel = food->transform()->Find("obj");
  ASSERT_NE(morsel, nullptr);
  std::set<std::string> eaten;
  // The morsel is picked anew at each Down, so a dozen carries give the different pictures a
  // chance to turn up.
  for (int carry = 0; carry < 12; ++carry) {
    food->transform()->SetPosition(lizard->Positon() + engine::Vector3{3, 0, 0});
    Down(food);
    const int shown = Face(food, morsel->gameObject()->GetComponent<engine::SpriteRenderer>());
    ASSERT_GE(shown, 2);
    ASSERT_LE(shown, 4);
    food->onTouchMove.Invoke(&m_finger);
    const int heardBefore = CountHeard("8变色龙变色");
    // About 0.7 from the chameleon is close enough to feed it. The food then goes 3 away and comes
    // back within the same carry, which must not feed it twice.
    food->transform()->SetPosition(lizard->Positon() + engine::Vector3{0.5f, 0.5f, 0});
    food->onTouchMove.Invoke(&m_finger);
    food->transform()->SetPosition(lizard->Positon() + engine::Vector3{3, 0, 0});
    food->onTouchMove.Invoke(&m_finger);
    food->transform()->SetPosition(lizard->Positon());
    food->onTouchMove.Invoke(&m_finger);
    EXPECT_EQ(CountHeard("8变色龙变色"), heardBefore + 1) << "once per carry";
    // The picture on the morsel decides the colour: 4 gives hong, 3 fen and 2 huang.
    const char* expected = shown == 4 ? "hong" : shown == 3 ? "fen" : "huang";
    EXPECT_EQ(lizard->data->stateName, expected);
    eaten.insert(lizard->data->stateName);
    // Letting go ends the carry, so the next Down can feed the chameleon again.
    Up(food);
  }
  EXPECT_EQ(eaten.count("lv"), 0u) << "green comes only from taps";
  Seconds(2.0f);
  // Each carry's effect was stopped at the let-go and its instance goes back to the pool.
  int playing = 0;
  for (auto& info : EffectManager::Instance()->FindAllActiveEffect()) playing += info->name == "美术馆蜥蜴食物特效" ? 1 : 0;
  EXPECT_EQ(playing, 0);

  // The colour is kept with the room; the next visit's first tap starts from number 0 again.
  Leave();
  Enter("ArtClassRoom");
  // Looked up again because the earlier pointers belong to the visit that has ended. The restored
  // colour must also be the animation playing, not just the stored name.
  auto* back = dynamic_cast<Rindle::Component::LizardComponent*>(Obj("美术室蜥蜴"));
  EXPECT_EQ(back->uac->animation().lastAnimationName(), back->data->stateName);
  back->TouchUp();
  EXPECT_EQ(back->data->stateName, "hong");
}

}  // namespace
}  // namespace props_test
