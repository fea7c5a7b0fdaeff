#pragma once
// A character built in code the way its template is laid out (arms with hands, legs, body, head,
// attach points, armature), room objects to hold, a room model for the tables and a scripted
// service stand-in that records sounds, effects and placements.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Component/AccessoryComponent.h"
#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/ClothesComponent.h"
#include "Scripts/Component/ItemKindsRegistration.h"
#include "Scripts/Component/CupComponent.h"
#include "Scripts/Component/FoodComponent.h"
#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/Character/CharacterHooks.h"
#include "Scripts/Component/Character/CharacterRegistration.h"
#include "Scripts/Component/Character/Hand.h"
#include "Scripts/Component/Character/Head.h"
#include "Scripts/Component/Character/Querier.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/animation/ArmatureData.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/time/Time.h"
#include "engine/time/TimingModules.h"
#include "game/fixture/GameWorld.h"

namespace chars_test {

using Rindle::Component::BaseComponent;
using Rindle::Component::Character::CharacterComponent;
using Rindle::Component::Character::CommonCharacter;
using Rindle::Component::Character::Hand;
using Rindle::Component::Character::Head;
using Rindle::Model::ComponentType;
using Rindle::Model::JObject;
namespace Seam = Rindle::Component::Character::Seam;

// A room object that records its placements instead of searching containers.
class TestObject : public BaseComponent, public Rindle::Component::IDragKind {
 public:
  void Sorting() override { ++sorted; }
  int sorted = 0;
};

// An accessory that records its placements instead of searching containers.
class TestAccessory : public Rindle::Component::AccessoryComponent {
 public:
  void Sorting() override { ++sorted; }
  int sorted = 0;
};

// A room object that is a container (a plate).
class TestPlate : public Seam::ContainerBase {
 public:
  bool CanComeIn(BaseComponent*) override { return true; }
};

class FakeServices : public Seam::CharacterServices {
 public:
  void PlaySound(const std::string& name) override { sounds.push_back(name); }
  void PlayRandomClickSound() override { sounds.push_back("click"); }
  void ShowEffect(const std::string& name, engine::Vector3) override { effects.push_back(name); }
  void ShowEffect(const std::string& name, engine::Transform*) override { effects.push_back(name); }
  void DisposeFood(BaseComponent* food) override { disposed.push_back(food); }
  void BaseSorting(BaseComponent* object) override { ++baseSorted; }
  bool AdapterContains(engine::Vector2) override { return drawerHit; }
  void AddCharacter(BaseComponent*) override { ++drawerAdds; }
  void RemoveCharacter(BaseComponent*) override { ++drawerRemoves; }
  int RandomHalf() override { return half; }

  std::vector<std::string> sounds, effects;
  std::vector<BaseComponent*> disposed;
  int baseSorted = 0, drawerAdds = 0, drawerRemoves = 0, half = 0;
  bool drawerHit = false;
};

inline const char* kArmature = R"({
  "name": "kid", "frameRate": 24, "defaultAnimation": "moren",
  "slots": [ { "name": "body", "displays": [] } ],
  "animations": [
    { "name": "moren", "duration": 1.0, "playTimes": 0, "slots": {} },
    { "name": "chi", "duration": 0.2, "playTimes": 1, "slots": {} },
    { "name": "xiao", "duration": 0.2, "playTimes": 1, "slots": {} },
    { "name": "shuijiao", "duration": 1.0, "playTimes": 0, "slots": {} }
  ]
})";

// The objects' services with the characters' hooks, reaching the test's room.
class TestObjectServices : public Rindle::Component::Character::CharacterObjectServices {
 public:
  Rindle::Model::SceneModel* ActiveSceneModel() override { return room; }
  Rindle::Model::SceneModel* room = nullptr;
};

class CharsFixture : public game_test::GameWorld {
 protected:
  // The modules characters need (frames, armatures, colliders), with what a test adds.
  explicit CharsFixture(game_test::WorldOptions more = {}) : GameWorld(WithCharacters(more)) {}
  static game_test::WorldOptions WithCharacters(game_test::WorldOptions options) {
    options.timing = options.animation = options.physics = true;
    return options;
  }
  void SetUp() override {
    GameWorld::SetUp();
    Rindle::Component::Character::RegisterCharacterTypes(engine::Registry::Default());
    Rindle::Component::RegisterItemKindTypes(engine::Registry::Default());
    engine::Registry::Default().Register<TestObject>("TestObject");
    engine::Registry::Default().Register<TestPlate>("TestPlate");
    services = std::make_shared<FakeServices>();
    Seam::CharacterServices::Install(services);
    room = std::make_unique<Rindle::Model::SceneModel>("PlayGround");
    s_room = room.get();
    BaseComponent::CurrentSceneModel = [] { return s_room; };
    objectServices = std::make_shared<TestObjectServices>();
    objectServices->room = room.get();
    Rindle::Component::ObjectServices::Install(objectServices);
  }
  void TearDown() override {
    // The objects go before the room model their records point into.
    engine::Application::ResetWorld();
  }

  static engine::GameObject* Child(engine::GameObject* parent, const std::string& name, engine::Vector3 local = {0, 0, 0}) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(local);
    return go;
  }

  // A character named `name` at the origin: hands at (-1, 0) and (1, 0), head at (0, 2) with a
  // 1 x 1 range, body at (0, 0). Init runs at the first frame.
  CharacterComponent* MakeCharacter(const std::string& name = "Kid", JObject record = JObject::object()) {
    engine::GameObject* root = engine::GameObject::Create(name);
    for (const char* arm : {"LeftArm", "RightArm"}) {
      engine::GameObject* a = Child(root, arm, {std::string(arm) == "LeftArm" ? -1.0f : 1.0f, 0, 0});
      engine::GameObject* inner = Child(a, "Arm");
      engine::GameObject* hand = Child(inner, std::string(arm) == "LeftArm" ? "LeftHand" : "RightHand");
      hand->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
      Child(a, "clothes")->AddComponent<engine::SpriteRenderer>();
    }
    for (const char* part : {"LeftLeg", "RightLeg", "Body"}) Child(Child(root, part), "clothes")->AddComponent<engine::SpriteRenderer>();
    engine::GameObject* head = Child(root, "Head", {0, 2, 0});
    head->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    Child(root, "Hat", {0, 2.6f, 0});
    Child(root, "Eyeglass", {0, 2.1f, 0});
    Child(root, "Necklace", {0, 1.2f, 0});
    auto* armature = Child(root, "Armature")->AddComponent<engine::ArmatureComponent>();
    armature->SetArmatureData(engine::ArmatureData::Parse(kArmature));
    root->AddComponent<engine::BoxCollider>()->SetSize({1, 3, 1});
    auto* c = root->AddComponent<CommonCharacter>();
    if (!record.contains("name")) record["name"] = name;
    if (!record.contains("instanceId")) record["instanceId"] = name;
    c->jObject = record;
    c->GetData();
    return c;
  }

  // Past the first frame (Init) and the hide 0.2 s later, then shown as a room shows it.
  static CharacterComponent* Ready(CharacterComponent* c) {
    Run(15);
    c->gameObject()->SetActive(true);
    return c;
  }

  template <class T = TestObject>
  T* MakeObject(const std::string& id, ComponentType kind, engine::Vector3 pos, engine::Vector3 size = {0.4f, 0.4f, 1}) {
    engine::GameObject* go = engine::GameObject::Create(id);
    go->transform()->SetPosition(pos);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    auto* o = go->AddComponent<T>();
    o->data->name = id;
    o->data->instanceId = id;
    o->data->componetType = kind;
    o->jObject["name"] = id;
    o->jObject["instanceId"] = id;
    return o;
  }

  // An accessory of `type` at `pos`.
  TestAccessory* MakeAccessory(const std::string& id, Rindle::Component::AccessoryType type, engine::Vector3 pos) {
    auto* a = MakeObject<TestAccessory>(id, ComponentType::Accessory, pos);
    a->accessoryType = type;
    return a;
  }

  // Test assets: the private assets folder as the root, its Resources holding `files`
  // (path -> text).
  void UseAssets(const std::vector<std::pair<std::string, std::string>>& files) {
    UseTempAssets();
    for (auto& [path, text] : files) WriteAssetFile("Resources/" + path, text);
  }

  std::shared_ptr<FakeServices> services;
  std::shared_ptr<TestObjectServices> objectServices;
  std::unique_ptr<Rindle::Model::SceneModel> room;
  static inline Rindle::Model::SceneModel* s_room = nullptr;
};

}  // namespace chars_test
