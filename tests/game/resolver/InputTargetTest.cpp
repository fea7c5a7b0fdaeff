// The --input player's names for room objects and characters: record names and instanceIds of
// the shown room, characters standing in the room, and characters resting in the drawer.
#include "../camdrawer/CamDrawerFixture.h"
#include "../rooms/RoomFixture.h"
#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/Character/CharacterRegistration.h"
#include "Scripts/GameRegistration.h"
#include "Scripts/View/CharacterRootAdapter.h"
#include "Scripts/View/NuboScrollRect.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/animation/ArmatureData.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"

namespace {

using Rindle::FindInputTarget;
using Rindle::Model::JObject;

class RoomTargetTest : public rooms_test::RoomTest {
 protected:
  // Two desks sharing a record name, a lamp, and a hidden poster.
  void WriteRestaurant() {
    JObject ground = Record("R_Ground", "RoomObject", 6);
    JObject deskA = Record("R_DeskA", "RoomObject", 0, "R_Ground");
    deskA["name"] = "desk";
    JObject deskB = Record("R_DeskB", "RoomObject", 0, "R_Ground");
    deskB["name"] = "desk";
    deskB["localPositionX"] = 4.0;
    JObject lamp = Record("R_Lamp", "RoomObject", 0, "R_Ground");
    lamp["name"] = "lamp";
    JObject poster = Record("R_Poster", "RoomObject", 0, "R_Ground");
    poster["name"] = "poster";
    WriteAsset("TextAsset/DefaultInfo/Restaurant.json", Array({ground, deskA, deskB, lamp, poster}));
  }
  engine::Transform* Live(const std::string& id) {
    auto* ref = Room("Restaurant")->allComponets.TryGet(id);
    return ref && *ref ? (*ref)->transform() : nullptr;
  }
};

TEST_F(RoomTargetTest, RoomObjectsAnswerToTheirRecordNameOrInstanceId) {
  WriteRestaurant();
  BuildScene();
  StartManager();
  EXPECT_EQ(FindInputTarget("lamp"), nullptr) << "no room is shown yet";
  Enter("Restaurant");
  ASSERT_NE(Live("R_Lamp"), nullptr);
  Live("R_Poster")->gameObject()->SetActive(false);

  struct Case {
    const char* name;
    const char* expect;  // instanceId of the answer, "" for none
  } cases[] = {
      {"lamp", "R_Lamp"},     {"R_Lamp", "R_Lamp"},    {"desk", "R_DeskA"},  // the first of a shared name
      {"R_DeskB", "R_DeskB"}, {"poster", ""},          {"R_Poster", ""},     // hidden objects wait
      {"chair", ""},          {"", ""},
  };
  for (const Case& c : cases) {
    engine::Transform* expect = *c.expect ? Live(c.expect) : nullptr;
    EXPECT_EQ(FindInputTarget(c.name), expect) << c.name;
  }

  // A destroyed object no longer answers; the next of its name does.
  engine::Object::Destroy(Live("R_DeskA")->gameObject());
  EXPECT_EQ(FindInputTarget("desk"), Live("R_DeskB"));

  Leave("Restaurant");
  EXPECT_EQ(FindInputTarget("lamp"), nullptr);
}

const char* kArmature = R"({
  "name": "kid", "frameRate": 24, "defaultAnimation": "moren",
  "slots": [ { "name": "body", "displays": [] } ],
  "animations": [ { "name": "moren", "duration": 1.0, "playTimes": 0, "slots": {} } ]
})";

// A room with the drawer under the interface camera and characters built as their template is.
class DrawerTargetTest : public camdrawer_test::CamDrawerFixture {
 protected:
  void SetUp() override {
    CamDrawerFixture::SetUp();
    auto& registry = engine::Registry::Default();
    engine::RegisterUITypes(registry);
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterPhysics2DTypes(registry);
    Rindle::Component::Character::RegisterCharacterTypes(registry);
    engine::InstallAnimationModule();
    engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* root = engine::GameObject::CreateUI("CharacterRoot", canvas->transform());
    dynamic_cast<engine::RectTransform*>(root->transform())->SetSizeDelta({1920, 200});
    root->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    root->transform()->SetPosition({0, -4, 0});
    root->AddComponent<Rindle::View::NuboScrollRect>();
    engine::GameObject::CreateUI("Content", root->transform());
    engine::GameObject::CreateUI("BG", root->transform());
    for (const char* name : {"Open", "Close"}) {
      engine::GameObject* b = engine::GameObject::CreateUI(name, canvas->transform());
      b->AddComponent<engine::UI::Image>();
      b->AddComponent<engine::UI::Button>();
    }
    drawer = root->AddComponent<Rindle::View::CharacterRootAdapter>();
    Enter();
    Run(1);
  }
  static engine::Transform* Child(engine::Transform* parent, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go->transform();
  }
  Rindle::Component::Character::CharacterComponent* Kid(const std::string& name, const std::string& id, float x) {
    engine::GameObject* root = engine::GameObject::Create("kid" + id);
    for (const char* arm : {"LeftArm", "RightArm"}) {
      engine::Transform* inner = Child(Child(root->transform(), arm), "Arm");
      Child(inner, std::string(arm) == "LeftArm" ? "LeftHand" : "RightHand")
          ->gameObject()
          ->AddComponent<engine::BoxCollider2D>();
    }
    Child(root->transform(), "Head")->gameObject()->AddComponent<engine::BoxCollider2D>();
    Child(root->transform(), "Armature")
        ->gameObject()
        ->AddComponent<engine::ArmatureComponent>()
        ->SetArmatureData(engine::ArmatureData::Parse(kArmature));
    root->AddComponent<engine::BoxCollider>()->SetSize({1, 3, 1});
    auto* c = root->AddComponent<Rindle::Component::Character::CommonCharacter>();
    c->jObject = Rindle::Model::JObject::object();
    c->jObject["name"] = name;
    c->jObject["instanceId"] = id;
    c->GetData();
    Run(15);
    root->SetActive(true);
    root->transform()->SetPosition({x, 0, 0});
    return c;
  }
  Rindle::View::CharacterRootAdapter* drawer = nullptr;
};

TEST_F(DrawerTargetTest, ACharacterInTheDrawerIsTappedOnItsSlotOneInTheRoomOnItself) {
  auto* resting = Kid("xiaoming", "H_1", 1);
  auto* standing = Kid("xiaohong", "H_2", 3);
  drawer->AddCharacter(resting);
  Run(20);
  Rindle::View::CharacterUIItem* slot = drawer->FindItem(resting);
  ASSERT_NE(slot, nullptr);
  for (const char* name : {"xiaoming", "H_1"}) EXPECT_EQ(FindInputTarget(name), slot->transform()) << name;
  for (const char* name : {"xiaohong", "H_2"}) EXPECT_EQ(FindInputTarget(name), standing->transform()) << name;

  // Dragged out of the drawer into the room, the character answers itself.
  drawer->RemoveCharacter(resting);
  EXPECT_EQ(FindInputTarget("xiaoming"), nullptr) << "still under its hidden slot";
  resting->transform()->SetParent(nullptr);
  EXPECT_EQ(FindInputTarget("xiaoming"), resting->transform());
  standing->gameObject()->SetActive(false);
  EXPECT_EQ(FindInputTarget("xiaohong"), nullptr);
}

}  // namespace
