// The character drawer: slots and their order, insertion and removal, opening and closing with
// their timers and announcements, the hit test, the touch check and the scene change.
#include <algorithm>
#include <any>

#include "CamDrawerFixture.h"
#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/DragDrop.h"
#include "Scripts/Component/Character/CharacterRegistration.h"
#include "Scripts/Core/Const/EventConst.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/View/CharacterRootAdapter.h"
#include "Scripts/View/NuboScrollRect.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/animation/ArmatureData.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"

namespace camdrawer_test {
namespace {

using Rindle::Component::Character::CharacterComponent;
using Rindle::Component::Character::CommonCharacter;
using Rindle::Core::BaseEvent;
using Rindle::Core::GlobalEventSystem;
using Rindle::Event::EventConst;
using Rindle::View::CharacterRootAdapter;
using Rindle::View::NuboScrollRect;

// Just enough armature for a character to start: one slot without displays and one animation,
// whose name must match defaultAnimation.
const char* kArmature = R"({
  "name": "kid", "frameRate": 24, "defaultAnimation": "moren",
  "slots": [ { "name": "body", "displays": [] } ],
  "animations": [ { "name": "moren", "duration": 1.0, "playTimes": 0, "slots": {} } ]
})";

// The drawer lies in world space under the interface camera: its rectangle is 19.2 x 2 world
// units centred at (0, -4) (1920 x 200 at scale 0.01), the strip below it 19.2 x 1 centred at
// (0, -5.5).
class DrawerTest : public CamDrawerFixture {
 protected:
  // Order matters here. Types are registered before objects use them, the listener is bound before
  // the drawer exists so that its first announcement is caught, and the scroll rectangle, content,
  // strip and buttons stand ready before the drawer component is added.
  void SetUp() override {
    CamDrawerFixture::SetUp();
    engine::RegisterUITypes(engine::Registry::Default());
    engine::RegisterPhysicsTypes(engine::Registry::Default());
    engine::RegisterPhysics2DTypes(engine::Registry::Default());
    Rindle::Component::Character::RegisterCharacterTypes(engine::Registry::Default());
    engine::InstallAnimationModule();
    announced.clear();
    // An event without a bool parameter is recorded as false, the same as a close.
    m_listener = Rindle::Core::EventObjectHandler([this](BaseEvent& e) {
      const bool* open = e.ParameterAs<bool>();
      announced.push_back(open && *open);
    });
    GlobalEventSystem::Bind(EventConst::SCROLL_CHANGE_STATE, m_listener);
    engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* root = engine::GameObject::CreateUI("CharacterRoot", canvas->transform());
    auto* rootRect = Rect(root);
    rootRect->SetSizeDelta({1920, 200});
    root->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    root->transform()->SetPosition({0, -4, 0});
    scroll = root->AddComponent<NuboScrollRect>();
    engine::GameObject* content = engine::GameObject::CreateUI("Content", root->transform());
    (void)content;
    engine::GameObject* strip = engine::GameObject::CreateUI("BG", root->transform());
    Rect(strip)->SetSizeDelta({1920, 100});
    // At scale 0.01 the offset of -150 is 1.5 units, which puts the centre at y -5.5. The strip
    // spans -6 to -5 and so touches the drawer's lower edge at -5.
    strip->transform()->SetLocalPosition({0, -150, 0});
    // The buttons hang under the canvas rather than the drawer root, so they don't travel with the
    // sliding drawer.
    for (const char* name : {"Open", "Close"}) {
      engine::GameObject* b = engine::GameObject::CreateUI(name, canvas->transform());
      b->AddComponent<engine::UI::Image>();
      b->AddComponent<engine::UI::Button>();
    }
    // Last point at which a derived fixture can place objects before the drawer component exists.
    BeforeDrawer();
    drawer = root->AddComponent<CharacterRootAdapter>();
    Enter();
    Run(1);  // the drawer's first frame
  }
  // The handler captures this fixture and the event system is global, so it is unbound before the
  // world reset can raise further events.
  void TearDown() override {
    GlobalEventSystem::UnBind(EventConst::SCROLL_CHANGE_STATE, m_listener);
    CamDrawerFixture::TearDown();
  }
  // Gives null for an object with a plain transform, so pass only objects made with CreateUI.
  static engine::RectTransform* Rect(engine::GameObject* go) {
    return dynamic_cast<engine::RectTransform*>(go->transform());
  }
  static engine::Transform* Child(engine::GameObject* parent, const std::string& name, engine::Vector3 local = {0, 0, 0}) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(local);
    return go->transform();
  }
  // A character laid out as its template is, past its first frame, standing at x.
  CharacterComponent* Kid(const std::string& name, float x) {
    engine::GameObject* root = engine::GameObject::Create(name);
    // Builds paths such as LeftArm/Arm/LeftHand, with the clothes renderer beside the inner Arm,
    // not under it.
    for (const char* arm : {"LeftArm", "RightArm"}) {
      engine::Transform* a = Child(root, arm);
      engine::Transform* inner = Child(a->gameObject(), "Arm");
      engine::Transform* hand = Child(inner->gameObject(), std::string(arm) == "LeftArm" ? "LeftHand" : "RightHand");
      hand->gameObject()->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
      Child(a->gameObject(), "clothes")->gameObject()->AddComponent<engine::SpriteRenderer>();
    }
    for (const char* part : {"LeftLeg", "RightLeg", "Body"})
      Child(Child(root, part)->gameObject(), "clothes")->gameObject()->AddComponent<engine::SpriteRenderer>();
    Child(root, "Head", {0, 2, 0})->gameObject()->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    auto* armature = Child(root, "Armature")->gameObject()->AddComponent<engine::ArmatureComponent>();
    armature->SetArmatureData(engine::ArmatureData::Parse(kArmature));
    root->AddComponent<engine::BoxCollider>()->SetSize({1, 3, 1});
    auto* c = root->AddComponent<CommonCharacter>();
    // The JSON must be filled before GetData, since Slots later identifies characters by the name
    // in their data.
    c->jObject = Rindle::Model::JObject::object();
    c->jObject["name"] = name;
    c->jObject["instanceId"] = name;
    c->GetData();
    root->transform()->SetPosition({x, 0, 0});
    // Every call advances the whole world by 15 frames, so timers and slides already under way
    // move on too. Tests that depend on timing create their characters first.
    Run(15);
    root->SetActive(true);
    // The position is set again because the frames in between may have moved the character, and
    // the drawer sorts by this x.
    root->transform()->SetPosition({x, 0, 0});
    return c;
  }
  // The drawer's characters by slot, "-" for an empty slot, up to the first `n` slots.
  std::vector<std::string> Slots(size_t n = 4) const {
    std::vector<std::string> out;
    for (size_t i = 0; i < n && i < drawer->characterItems.size(); ++i) {
      CharacterComponent* c = drawer->characterItems[i]->Character();
      out.push_back(c ? c->data->name : "-");
    }
    return out;
  }
  // Reads the slot's own flag, which is independent of whether its parents are active.
  bool SlotShown(size_t i) const { return drawer->characterItems[i]->transform()->gameObject()->activeSelf(); }
  // In canvas units, not world units: the drawer rests at -405 when closed and at 60 when open.
  float DrawerY() const { return drawer->transform()->anchoredPosition().y; }

  virtual void BeforeDrawer() {}

  CharacterRootAdapter* drawer = nullptr;
  NuboScrollRect* scroll = nullptr;
  std::vector<bool> announced;
  // Starts as a do-nothing handler that SetUp replaces. It is kept as a member so that TearDown
  // can unbind the same handler that was bound.
  Rindle::Core::EventObjectHandler m_listener{[](BaseEvent&) {}};
};

// A character waits for the drawer before the drawer's first frame.
class DrawerEarlyTest : public DrawerTest {
 protected:
  // Kid runs its 15 frames here, so the character is past its own first frame while the drawer
  // component is not yet added.
  void BeforeDrawer() override { early = Kid("Early", 1); }
  CharacterComponent* early = nullptr;
};

TEST_F(DrawerTest, InitialisationMakes21HiddenSlotsAndClosesTheDrawer) {
  ASSERT_EQ(drawer->characterItems.size(), 21u);
  EXPECT_EQ(drawer->loadState, Rindle::View::LoadState::Completed);
  for (size_t i = 0; i < 21; ++i) {
    EXPECT_EQ(drawer->characterItems[i]->order, static_cast<int>(i));
    EXPECT_EQ(drawer->characterItems[i]->transform()->gameObject()->name(), "CharacterUIItem_" + std::to_string(i));
    EXPECT_EQ(drawer->characterItems[i]->transform()->parent(), drawer->Content());
  }
  EXPECT_EQ(drawer->Content()->sizeDelta(), engine::Vector2(1920, 260));
  EXPECT_EQ(drawer->closeBtn.get()->gameObject()->name(), "Close");
  // The initial close is announced within the first frame, although the slide and the hiding of
  // slots come later.
  EXPECT_EQ(announced, std::vector<bool>{false});
  // Slots are still visible at this point; a timer hides them during the next 30 frames, which is
  // half a second at 60 frames a second.
  EXPECT_TRUE(SlotShown(0));
  Run(30);
  for (size_t i = 0; i < 21; ++i) EXPECT_FALSE(SlotShown(i)) << i;
  EXPECT_NEAR(DrawerY(), -405, 1e-3f);
  EXPECT_TRUE(drawer->openBtn.get()->gameObject()->activeSelf());
  EXPECT_FALSE(drawer->closeBtn.get()->gameObject()->activeSelf());
}

// The timer has to look at each slot when it fires. If it hid all 21 regardless, a character added
// in between would vanish with slot 0.
TEST_F(DrawerEarlyTest, SlotHidingTimerLeavesFilledSlotsShown) {
  // The room places its characters right after the drawer's first frame, before the hiding.
  drawer->AddCharacter(early);
  Run(30);
  EXPECT_TRUE(SlotShown(0));
  EXPECT_TRUE(early->gameObject()->activeInHierarchy());
  for (size_t i = 1; i < 21; ++i) EXPECT_FALSE(SlotShown(i)) << i;
}

// A newcomer goes before the first character whose x is greater. With A at 1 and B at 5, x 3
// passes A and stops at B, giving A, New, B.
TEST_F(DrawerTest, CharactersGoIntoTheSlotMatchingTheirX) {
  struct Case {
    float x;
    std::vector<std::string> expect;
  } cases[] = {
      {0, {"New", "A", "B", "-"}},
      {3, {"A", "New", "B", "-"}},
      {5, {"A", "B", "New", "-"}},  // equal x stays after the one already there
      {9, {"A", "B", "New", "-"}},
  };
  for (const Case& c : cases) {
    // Inserted at once, while each still stands where it was dropped.
    CharacterComponent* a = Kid("A", 1);
    // All three are created before any is added. Each Kid runs 15 frames and a slide home takes
    // 0.2 s, or 12, so a character added earlier would have left its drop position by the time it
    // is compared.
    CharacterComponent* b = Kid("B", 5);
    CharacterComponent* n = Kid("New", c.x);
    drawer->AddCharacter(a);
    drawer->AddCharacter(b);
    drawer->AddCharacter(n);
    EXPECT_EQ(Slots(), c.expect) << c.x;
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(SlotShown(i)) << c.x;
    EXPECT_FALSE(SlotShown(3)) << c.x;
    // Scale 100 under the slot's 0.01.
    EXPECT_FLOAT_EQ(n->transform()->localScale().x, 100) << c.x;
    // All slide home in 0.2 s, starting one frame later.
    Run(1);
    // 14 frames are about 0.23 s, just past the 0.2 s slide.
    Run(14);
    for (CharacterComponent* k : {a, b, n}) {
      EXPECT_NEAR(k->transform()->localPosition().x, 0, 1e-3f) << c.x;
      EXPECT_NEAR(k->transform()->localPosition().y, 0, 1e-3f) << c.x;
    }
    // Empties the drawer for the next case; the old characters stay in the world but no longer
    // take part in the ordering.
    for (CharacterComponent* k : {a, b, n}) drawer->RemoveCharacter(k);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"-", "-", "-", "-"}));
  }
}

// IsFull only reports that the slots are taken and does not block adding: the 22nd character gets
// a new slot, index 21, named like the others. Its x of 100 puts it at the end.
TEST_F(DrawerTest, AFullDrawerGrowsByOneSlot) {
  for (int i = 0; i < 21; ++i) drawer->AddCharacter(Kid("K" + std::to_string(i), static_cast<float>(i)));
  EXPECT_TRUE(drawer->IsFull());
  EXPECT_EQ(drawer->characterItems.size(), 21u);
  drawer->AddCharacter(Kid("Last", 100));
  ASSERT_EQ(drawer->characterItems.size(), 22u);
  EXPECT_EQ(drawer->characterItems[21]->Character()->data->name, "Last");
  EXPECT_EQ(drawer->characterItems[21]->transform()->gameObject()->name(), "CharacterUIItem_21");
}

TEST_F(DrawerTest, RemovingMovesTheOthersForward) {
  CharacterComponent* a = Kid("A", 1);
  CharacterComponent* b = Kid("B", 2);
  CharacterComponent* c = Kid("C", 3);
  for (auto* k : {a, b, c}) drawer->AddCharacter(k);
  // Values other than the resting ones, so that the reset of lastOrder to 0 and of draging to
  // false can be seen.
  a->lastOrder = 7;
  scroll->draging = true;
  // Dragged upward out of the drawer, the character leaves its slot first.
  a->SetParent(nullptr);
  // The character has no parent by now, so removal has to find its slot through the drawer's own
  // record rather than the transform hierarchy.
  drawer->RemoveCharacter(a);
  EXPECT_EQ(Slots(), (std::vector<std::string>{"B", "C", "-", "-"}));
  // The slot that goes empty is the last filled one, not A's: B and C move to slots 0 and 1, and
  // slot 2 is hidden.
  EXPECT_FALSE(SlotShown(2));
  EXPECT_EQ(a->lastOrder, 0);
  EXPECT_FALSE(scroll->draging);
  EXPECT_EQ(drawer->FindItem(a), nullptr);
  EXPECT_EQ(drawer->FindItem(c), drawer->characterItems[1].get());
  // Not in the drawer: nothing happens.
  scroll->draging = true;
  drawer->RemoveCharacter(a);
  EXPECT_TRUE(scroll->draging);
  EXPECT_EQ(Slots(), (std::vector<std::string>{"B", "C", "-", "-"}));
  // Adding a character that is already in the drawer keeps it in one slot.
  drawer->AddCharacter(b);
  EXPECT_EQ(Slots(), (std::vector<std::string>{"B", "C", "-", "-"}));
}

// Adding a character ties its touch events to the scroll rectangle, and removing it must untie
// them. Otherwise a character standing in the room would still set the row scrolling.
TEST_F(DrawerTest, HoldingADrawerCharacterLetsTheRowScrollOutsideItsRectangle) {
  CharacterComponent* a = Kid("A", 1);
  drawer->AddCharacter(a);
  VTouchInfo info(0);
  Rindle::Component::DragDrop::onTouchDown(*a).Invoke(&info);
  EXPECT_TRUE(scroll->onScroll);
  Rindle::Component::DragDrop::onTouchUp(*a).Invoke(&info);
  EXPECT_FALSE(scroll->onScroll);
  drawer->RemoveCharacter(a);
  Rindle::Component::DragDrop::onTouchDown(*a).Invoke(&info);
  EXPECT_FALSE(scroll->onScroll);
}

TEST_F(DrawerTest, OpeningAnnouncesAfterAMomentAndClosesByItselfAfterTenQuietSeconds) {
  // Lets the close from setup finish, so that its announcement can be dropped and the drawer
  // starts from rest.
  Run(30);
  announced.clear();
  drawer->OpenScroll();
  // The opening is announced by a delayed step, not by the call itself; ten frames later it has
  // come exactly once.
  EXPECT_TRUE(announced.empty());
  Run(10);
  EXPECT_EQ(announced, std::vector<bool>{true});
  Run(20);
  EXPECT_NEAR(DrawerY(), 60, 1e-3f);
  EXPECT_TRUE(drawer->closeBtn.get()->gameObject()->activeSelf());
  EXPECT_FALSE(drawer->openBtn.get()->gameObject()->activeSelf());
  // 10 s after opening (30 frames are gone): still open just before, closed after.
  Run(60 * 10 - 30 - 5);
  EXPECT_EQ(announced, std::vector<bool>{true});
  // Frames 595 to 605 after opening, which straddle the 10 s mark at frame 600.
  Run(10);
  EXPECT_EQ(announced, (std::vector<bool>{true, false}));
  // Covers the 0.15 s delay before the closing slide as well as the slide itself.
  Run(40);
  EXPECT_NEAR(DrawerY(), -405, 1e-3f);
}

// The scroll at 8 s moves the close from 10 s to 18 s. The checks fall at 17 s, still open though
// past the first deadline, and at 19 s, closed.
TEST_F(DrawerTest, ScrollingPostponesTheAutomaticClose) {
  Run(30);
  announced.clear();
  drawer->OpenScroll();
  Run(8 * 60);
  scroll->onValueChanged.Invoke({0.5f, 0});
  EXPECT_FLOAT_EQ(drawer->hideTime, 10);
  Run(9 * 60);
  EXPECT_EQ(announced, std::vector<bool>{true});
  Run(2 * 60);
  EXPECT_EQ(announced, (std::vector<bool>{true, false}));
}

TEST_F(DrawerTest, CloseRightAfterOpenLeavesTheCameraUp) {
  Run(30);
  announced.clear();
  drawer->OpenScroll();
  // Three frames are too few for the opening's delayed announcement, so it is still pending when
  // the close arrives.
  Run(3);
  // The close must cancel that pending announcement. If it fired later, listeners would hear true
  // last and treat a closed drawer as open.
  drawer->CloseScroll();
  Run(60);
  // The opening's announcement never comes after the close's.
  EXPECT_EQ(announced, std::vector<bool>{false});
  EXPECT_NEAR(cam->transform()->localPosition().y, 0, 1e-4f);
  EXPECT_NEAR(DrawerY(), -405, 1e-3f);
}

TEST_F(DrawerTest, CloseDuringTheOpeningSlideStopsItAndSlidesDownAfterTheDelay) {
  Run(30);
  drawer->OpenScroll();
  // 12 frames, 0.2 s, stop the slide somewhere between -405 and 60; the test needs only a point
  // strictly between them.
  Run(12);
  const float partway = DrawerY();
  EXPECT_GT(partway, -405);
  EXPECT_LT(partway, 60);
  drawer->CloseScroll();
  Run(6);  // within the 0.15 s delay nothing moves
  // Holding exactly at the partway height shows that the opening slide is stopped by the close
  // call itself, not when the closing slide begins.
  EXPECT_FLOAT_EQ(DrawerY(), partway);
  Run(30);
  EXPECT_NEAR(DrawerY(), -405, 1e-3f);
}

TEST_F(DrawerTest, TheCloseEventAndTheButtonsCloseAndOpen) {
  Run(30);
  announced.clear();
  drawer->openBtn.get()->onClick.Invoke();
  // Waits for the opening's announcement; a close before it would cancel it and the expected true
  // would be missing.
  Run(10);
  const int clicks = drawer->clickCount;
  GlobalEventSystem::Invoke(BaseEvent(EventConst::SCROLL_HIDE));
  EXPECT_EQ(drawer->clickCount, clicks);  // lowered, then raised by the close
  EXPECT_EQ(announced, (std::vector<bool>{true, false}));
  drawer->openBtn.get()->onClick.Invoke();
  Run(10);
  // No frames are needed before the check, because a close announces itself within the call.
  drawer->closeBtn.get()->onClick.Invoke();
  EXPECT_EQ(announced, (std::vector<bool>{true, false, true, false}));
}

// The drawer covers x -9.6 to 9.6 and y -5 to -3, which is why 9.59 is inside and 9.61 is not. No
// frames run here, since the closing slide started in setup would move the rectangle away from
// these numbers.
TEST_F(DrawerTest, HitTestCoversTheDrawerTheStripAndBelow) {
  struct Case {
    engine::Vector2 world;
    bool inside;
  } cases[] = {
      {{0, -4}, true},        {{9.5f, -3.2f}, true},  {{-9.59f, -4}, true},
      {{9.61f, -4}, false},   {{-9.61f, -4}, false},
      {{0, -2.9f}, false},    {{0, -5.5f}, true},     {{0, -5.2f}, true},
      {{0, -9}, true},  // below both: counts at the drawer's lower edge
      {{12, -9}, false},     {{12, -4}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(drawer->Contains(c.world), c.inside) << c.world.x << "," << c.world.y;
}

// A touch counts as free when nothing holds it or when its holder is tagged as the main camera; a
// touch held by any other object stays with it. As in the hit test, no frames run, so the drawer
// is still at y -4.
TEST_F(DrawerTest, TouchCheckTakesFreeTouchesOnTheDrawer) {
  engine::GameObject* camHolder = engine::GameObject::Create("CamHolder");
  camHolder->SetTag("MainCamera");
  auto* camera = camHolder->AddComponent<Rindle::NuboWorldBehaviour>();
  auto* other = engine::GameObject::Create("Toy")->AddComponent<Rindle::NuboWorldBehaviour>();
  struct Case {
    const char* name;
    Rindle::NuboWorldBehaviour* holder;
    engine::Vector3 screen;
    bool taken;
  } cases[] = {
      {"free, on the drawer", nullptr, Screen(0, -4), true},
      {"camera-tagged holder", camera, Screen(0, -4), true},
      {"held by an object", other, Screen(0, -4), false},
      {"free, above the drawer", nullptr, Screen(0, 1), false},
  };
  auto* touch = Rindle::Manager::TouchManager::Instance();
  for (const Case& c : cases) {
    // Cleared for each case, since a taken touch leaves it true and would hide a wrong result in
    // the next case.
    scroll->draging = false;
    auto f = Finger(0, c.screen);
    f->behaviour = engine::Ref<Rindle::NuboWorldBehaviour>(c.holder);
    touch->onTouchDownCheck->Invoke(f.get());
    // Taking the touch means replacing its holder with the drawer, so later checks see it as held.
    EXPECT_EQ(f->behaviour.get() == drawer, c.taken) << c.name;
    EXPECT_EQ(scroll->draging, c.taken) << c.name;
  }
}

// Leaving has two steps. Saving frees the characters from the slots and writes their onScroll flag
// to their JSON; destroying then empties the slot list and drops the drawer's listeners.
TEST_F(DrawerTest, LeavingTheRoomReleasesTheDrawersCharactersAndTearsDown) {
  CharacterComponent* a = Kid("A", 1);
  CharacterComponent* b = Kid("B", 2);
  drawer->AddCharacter(a);
  drawer->AddCharacter(b);
  a->data->onScroll = true;
  b->data->onScroll = true;
  auto* loading = Rindle::Manager::LoadingManager::Instance();
  auto* touch = Rindle::Manager::TouchManager::Instance();
  const int checks = touch->onTouchDownCheck->MethoCount();
  const int saves = loading->onSave.Count();
  const int destroys = loading->onDestroy.Count();
  loading->onSave.Invoke("CamRoom", "Map");
  for (CharacterComponent* k : {a, b}) {
    EXPECT_EQ(k->transform()->parent(), nullptr) << k->data->name;
    // The fallback is false, so a true result proves that the flag was really written during the
    // save.
    EXPECT_TRUE(k->jObject.value("onScroll", false)) << k->data->name;
  }
  loading->onDestroy.Invoke("CamRoom", "Map");
  EXPECT_TRUE(drawer->characterItems.empty());
  // Counts are compared with those taken before leaving, because other objects may listen to the
  // same events.
  EXPECT_EQ(touch->onTouchDownCheck->MethoCount(), checks - 1);
  EXPECT_EQ(loading->onSave.Count(), saves - 1);
  EXPECT_EQ(loading->onDestroy.Count(), destroys - 1);
  // No longer listening to the close event.
  const int clicks = drawer->clickCount;
  GlobalEventSystem::Invoke(BaseEvent(EventConst::SCROLL_HIDE));
  EXPECT_EQ(drawer->clickCount, clicks);
  // Gives anything still scheduled a few frames to run against the torn-down drawer.
  Run(5);
}

// The characters reach the shown room's drawer through their services.
class DrawerServices : public Rindle::Component::Character::Seam::CharacterServices {
 public:
  // Looks the drawer up on each call, so a room without one reports every point as outside and
  // ignores adding and removing.
  bool AdapterContains(engine::Vector2 p) override {
    CharacterRootAdapter* d = CharacterRootAdapter::Current();
    return d && d->Contains(p);
  }
  void AddCharacter(Rindle::Component::BaseComponent* c) override {
    if (CharacterRootAdapter* d = CharacterRootAdapter::Current()) d->AddCharacter(dynamic_cast<CharacterComponent*>(c));
  }
  void RemoveCharacter(Rindle::Component::BaseComponent* c) override {
    if (CharacterRootAdapter* d = CharacterRootAdapter::Current()) d->RemoveCharacter(dynamic_cast<CharacterComponent*>(c));
  }
};

TEST_F(DrawerTest, ACharacterDraggedUpwardLeavesTheDrawer) {
  Rindle::Component::Character::Seam::CharacterServices::Install(std::make_shared<DrawerServices>());
  // The services find the drawer through Current, so the rest of the test means nothing unless it
  // is this one.
  ASSERT_EQ(CharacterRootAdapter::Current(), drawer);
  CharacterComponent* a = Kid("A", 1);
  CharacterComponent* b = Kid("B", 2);
  drawer->AddCharacter(a);
  drawer->AddCharacter(b);
  a->data->onScroll = true;
  b->data->onScroll = true;
  // Enough for both slides home, which take 0.2 s after a one-frame wait, so the drag starts with
  // the characters at rest.
  Run(20);
  auto f = Finger(0, Screen(0, -4), true);
  f->checkTf = engine::Ref<engine::Transform>(a->transform());
  a->TouchDown_Check(f.get());
  EXPECT_EQ(f->behaviour.get(), a);
  EXPECT_TRUE(scroll->onScroll);
  // 40 pixels upward is not yet enough to pull the character out; at 90 pixels it leaves, so the
  // limit lies between the two.
  Place(*f, Screen(0, -4) + engine::Vector3{0, 40, 0});
  a->TouchMove_Check(f.get());
  EXPECT_EQ(Slots(), (std::vector<std::string>{"A", "B", "-", "-"}));
  Place(*f, Screen(0, -4) + engine::Vector3{0, 90, 0});
  a->TouchMove_Check(f.get());
  // The same move that frees A closes the gap, so B stands in slot 0 without another frame.
  EXPECT_EQ(Slots(), (std::vector<std::string>{"B", "-", "-", "-"}));
  EXPECT_FALSE(a->data->onScroll);
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_FALSE(scroll->draging);
  // The installed services are shared by all characters, so they are removed before the next test.
  Rindle::Component::Character::Seam::CharacterServices::Install(nullptr);
}

}  // namespace
}  // namespace camdrawer_test
