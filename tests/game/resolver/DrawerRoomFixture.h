/*
 * Gives each test a canvas whose CharacterRoot child carries the drawer component, then enters the
 * scene and runs one frame, so a test body starts with a live drawer. Kid builds a character at
 * the top level of the scene, outside the drawer, and the test itself hands it to the drawer or to
 * a service. SetUp and each Kid call run frames, so both move time on.
 */
#pragma once
// A room scene with its character drawer under the interface camera (see CamDrawerFixture), past
// the drawer's first frame, and characters built the way their template lays them out.
#include "../camdrawer/CamDrawerFixture.h"
#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/Character/CharacterRegistration.h"
#include "Scripts/View/CharacterRootAdapter.h"
#include "Scripts/View/NuboScrollRect.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/animation/ArmatureData.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"

namespace resolver_test {

inline const char* kKidArmature = R"({
  "name": "kid", "frameRate": 24, "defaultAnimation": "moren",
  "slots": [ { "name": "body", "displays": [] } ],
  "animations": [ { "name": "moren", "duration": 1.0, "playTimes": 0, "slots": {} } ]
})";

class DrawerRoomTest : public camdrawer_test::CamDrawerFixture {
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
    // At 0.01 the 1920 by 200 strip measures 19.2 by 2 in its parent's units. It also undoes the
    // local scale of 100 that a character gets under its slot: 100 * 0.01 = 1, if the transforms
    // between are at scale 1.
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
    // Added last, when the scroll rect, Content, BG and the two buttons already exist, so none of
    // them can be missing when the adapter first runs.
    drawer = root->AddComponent<Rindle::View::CharacterRootAdapter>();
    Enter();
    Run(1);
  }
  static engine::Transform* Child(engine::Transform* parent, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go->transform();
  }
  // The record is filled before GetData is called, and the position is set after the fifteen
  // frames, so nothing in those frames can shift it. Slots follow world x: of two kids made at x 4
  // and then x 1, the second comes first in the drawer.
  Rindle::Component::Character::CharacterComponent* Kid(const std::string& name, const std::string& id, float x) {
    engine::GameObject* root = engine::GameObject::Create("kid" + id);
    for (const char* arm : {"LeftArm", "RightArm"}) {
      engine::Transform* inner = Child(Child(root->transform(), arm), "Arm");
      // Compared as std::string because == on two const char pointers compares addresses. The left
      // side comes out as LeftArm/Arm/LeftHand.
      Child(inner, std::string(arm) == "LeftArm" ? "LeftHand" : "RightHand")
          ->gameObject()
          ->AddComponent<engine::BoxCollider2D>();
    }
    Child(root->transform(), "Head")->gameObject()->AddComponent<engine::BoxCollider2D>();
    Child(root->transform(), "Armature")
        ->gameObject()
        ->AddComponent<engine::ArmatureComponent>()
        ->SetArmatureData(engine::ArmatureData::Parse(kKidArmature));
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

}  // namespace resolver_test
