/*
 * Switches a light on release and keeps the room's brightness in line with it. TouchUp changes the
 * brightness by this light's share, whereas ApplyStates rebuilds the total from all switches in
 * the room. State and share are stored in the record; the animation names and the choice of
 * display are authored fields.
 */
#include "Scripts/Component/LightComponent.h"

#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Model/SceneModel.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Rindle::Component {

void LightComponent::VisitFields(engine::FieldVisitor& v) {
  BaseComponent::VisitFields(v);
  v.Field("isDragonBones", isDragonBones);
  v.Field("lightStateName", lightStateName);
  v.Field("extinctStateName", extinctStateName);
}

void LightComponent::Init() {
  BaseComponent::Init();
  DragDrop::Install();
  uac = engine::Ref<engine::ArmatureComponent>(GetComponent<engine::ArmatureComponent>());
  if (transform()->childCount() > 0) lighttf = engine::Ref<engine::Transform>(transform()->GetChild(0));
}

void LightComponent::TouchUp() {
  lightState = !lightState;
  auto& services = ObjectServices::Get();
  if (isDragonBones) {
    services.PlayArmature(this, lightState ? lightStateName : extinctStateName);
  } else if (auto* t = lighttf.get()) {
    t->gameObject()->SetActive(lightState);
  }
  services.PlaySound(SwitchSound);
  // With a share of 0.2, switching on asks for +0.2 and switching off for -0.2. Without an active
  // room only the light itself changes.
  if (Model::SceneModel* room = services.ActiveSceneModel()) room->ChangeBrightness(lightState ? lightnum : -lightnum);
  DragDrop::Base_TouchUp(*this);
}

void LightComponent::ApplyStates(Model::SceneModel& room) {
  float brightness = 1.0f;
  for (auto& [id, ref] : room.allComponets)
    if (auto* light = dynamic_cast<LightComponent*>(ref.get()); light && !light->lightState) brightness -= light->lightnum;
  room.info.brightness = brightness;
  // The total is already set, so a change of zero just applies it.
  room.ChangeBrightness(0);
}

void LightComponent::GetData() {
  BaseComponent::GetData();
  // A missing key reads as off, although a new object starts as on.
  lightState = Model::RecordJson::ReadBool(jObject, "lightState", false);
  lightnum = Model::RecordJson::ReadFloat(jObject, "lightnum", 0.0f);
}

void LightComponent::SaveData() {
  BaseComponent::SaveData();
  jObject["lightState"] = lightState;
  jObject["lightnum"] = Model::RecordJson::Float(lightnum);
}

}  // namespace Rindle::Component
