/*
 * Decides on release whether a food is eaten or dropped, and keeps its kind and identity in the
 * record. TouchUp offers the food to the eaters one after another; the first that accepts ends the
 * search and is reported through onEaten. The record's use flag, which eating may change, then
 * settles whether the base release still runs.
 */
#include "Scripts/Component/FoodComponent.h"

#include <cmath>

#include "Scripts/Component/Character/IEat.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/NuboConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Rindle::Component {

namespace {
std::string PointText(engine::Vector3 v) {
  return "(" + NuboConsole::ToText(v.x) + ", " + NuboConsole::ToText(v.y) + ", " + NuboConsole::ToText(v.z) + ")";
}
}  // namespace

void FoodComponent::Init() {
  BaseComponent::Init();
  DragDrop::Install();
}

void FoodComponent::SaveData() {
  BaseComponent::SaveData();
  jObject["foodId"] = data->foodId;
  jObject["foodType"] = static_cast<int32_t>(data->foodType);
  jObject["canSynthesis"] = data->canSynthesis;
}

void FoodComponent::GetData() {
  BaseComponent::GetData();
  using Model::RecordJson::ReadBool;
  using Model::RecordJson::ReadInt;
  data->foodId = ReadInt(jObject, "foodId");
  const int32_t kind = ReadInt(jObject, "foodType");
  // The range is checked before the cast, so a number outside the enum is logged and becomes None.
  if (kind < 0 || kind > static_cast<int32_t>(Model::FoodType::foodOnlyHuman)) {
    NuboConsole::LogError(data->instanceId + ": unknown foodType " + std::to_string(kind) + ", read as None");
    data->foodType = Model::FoodType::None;
  } else {
    data->foodType = static_cast<Model::FoodType>(kind);
  }
  data->canSynthesis = ReadBool(jObject, "canSynthesis");
  // Food can always be carried.
  data->canDrag = true;
}

void FoodComponent::Reset() {
  BaseComponent::Reset();
  // The kind is written through data, so a record must exist first.
  if (!data) data = std::make_shared<Model::BaseData>();
  data->componetType = Model::ComponentType::Food;
}

void FoodComponent::TouchUp() {
  const engine::Vector3 pos = transform()->position();
  for (BaseComponent* eater : ObjectServices::Get().Biotices()) {
    auto* e = eater ? dynamic_cast<IEat*>(eater) : nullptr;
    if (!e) continue;
    const engine::Vector3 mouth = e->GetMouth();
    // Depth is ignored. With the mouth at (1, 2) and the food at (1.3, 2.3) the distance is about
    // 0.42, below 0.5, so the food is offered.
    const float dis = std::hypot(mouth.x - pos.x, mouth.y - pos.y);
    NuboConsole::Log(eater->data->instanceId + "dis" + NuboConsole::ToText(dis) + "itempos" + PointText(mouth) + "pos" +
                     PointText(pos));
    // A food out of use is still logged against each remaining eater but offered to none.
    if (!data->use) continue;
    if (dis < EAT_OFFER_DISTANCE && e->Eat(this)) {
      onEaten.Invoke(e);
      break;
    }
  }
  // An eaten food of this room is back (hidden) at its first place with use set again: the
  // release places it there. An eaten clone or a food sent home stays out of use.
  if (data->use) DragDrop::Base_TouchUp(*this);
}

void FoodComponent::RemoveEvent() {
  DragDrop::RemoveEvent(*this);
  onEaten.RemoveAllListeners();
}

void FoodComponent::OnDestroy() {
  // Listeners go before the base teardown, so none stays attached to an object being destroyed.
  RemoveEvent();
  BaseComponent::OnDestroy();
}

}  // namespace Rindle::Component
