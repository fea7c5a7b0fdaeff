/*
 * Lets an accessory be picked up, put on a character or dropped back into the room, and keeps its
 * own fields in the record. TouchDown detaches it from container and wearer and raises its sorting
 * order; TouchUp offers it to the characters in the roster and otherwise sorts it into the room.
 * The two share lastOrder and character, and both do nothing while the record forbids dragging.
 */
#include "Scripts/Component/AccessoryComponent.h"

#include <cmath>

#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/Container/IContainer.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Component/ObjectServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component {

namespace {
constexpr float kTurnTime = 0.3f;
constexpr int kDragOrder = 50;
// Rounds up before the test: 0.2 becomes 1 and counts as tilted, while -0.5 becomes -0 and does
// not.
bool Tilted(float moveEuler) { return std::ceil(moveEuler) != 0.0f; }
}  // namespace

void AccessoryComponent::Init() {
  BaseComponent::Init();
  DragDrop::Install();
}

void AccessoryComponent::SaveData() {
  BaseComponent::SaveData();
  jObject["accessoryType"] = static_cast<int32_t>(accessoryType);
  jObject["layered"] = layered;
  jObject["id"] = id;
}

void AccessoryComponent::GetData() {
  BaseComponent::GetData();
  const int32_t type = Model::RecordJson::ReadInt(jObject, "accessoryType");
  // An unknown number is logged and replaced, so a damaged record still loads.
  if (IsAccessoryType(type)) {
    accessoryType = static_cast<AccessoryType>(type);
  } else {
    NuboConsole::LogError(data->instanceId + ": unknown accessoryType " + std::to_string(type) + ", read as Necklace");
    accessoryType = AccessoryType::Necklace;
  }
  layered = Model::RecordJson::ReadBool(jObject, "layered");
  id = Model::RecordJson::ReadInt(jObject, "id");
}

void AccessoryComponent::Reset() {
  BaseComponent::Reset();
  if (!data) data = std::make_shared<Model::BaseData>();
  data->componetType = Model::ComponentType::Accessory;
}

void AccessoryComponent::ShowPickUpSprite() {
  if (sprites.size() >= 4 && loadedState == Loaded::Completed)
    if (auto* r = Renderer()) r->SetSprite(sprites[3]);
}

void AccessoryComponent::TouchDown() {
  if (!data->canDrag) return;
  _moveTween.Kill();
  DragDrop::SetParent(*this, nullptr);
  if (BaseComponent* holder = container()) {
    // The container is told by instance id before the link to it is cleared. A holder that is no
    // IContainer is simply unlinked.
    if (auto* box = dynamic_cast<Container::IContainer*>(holder)) box->ComeOut(data->instanceId);
    SetContainer(nullptr);
  }
  // Read before the order is raised to kDragOrder, because TouchUp puts this value back.
  lastOrder = SortingOrder();
  if (Tilted(moveEuler)) SetRotateTween(engine::DORotate(transform(), {0, 0, moveEuler}, kTurnTime));
  lastContainers.clear();
  SetSortingOrder(kDragOrder);
  ShowPickUpSprite();
  if (Character::CharacterComponent* wearer = character.get()) {
    wearer->CharacterToScene(this);
    wearer->AccessoryLeave(this);
    DragDrop::RemoveQuote(*this);
    character = {};
  }
}

void AccessoryComponent::TouchUp() {
  if (!data->canDrag) return;
  ShowPickUpSprite();
  SetSortingOrder(lastOrder);
  // While onScroll is set, no wearer is looked for and the object is not sorted; only its tilt is
  // undone.
  if (!data->onScroll) {
    for (BaseComponent* c : ObjectServices::Get().Roster()) {
      auto* who = dynamic_cast<Character::CharacterComponent*>(c);
      // The first character in roster order that accepts wins. The return below then skips the
      // room sorting and both tweens.
      if (!who || !who->CanChangeAccessory(this)) continue;
      who->ChangeAccessory(this);
      character = engine::Ref<Character::CharacterComponent>(who);
      DragDrop::DataMoveToHuman(*this, who);
      return;
    }
    DragDrop::Sorting(*this);
    SetScaleTween(engine::DOScale(transform(), 1.0f, kTurnTime));
  }
  if (Tilted(moveEuler)) SetRotateTween(engine::DORotate(transform(), {0, 0, 0}, kTurnTime));
}

void AccessoryComponent::InitPos(BaseComponent* parent) {
  if (!parent) return;
  DragDrop::SetParent(*this, parent);
  const auto& d = *data;
  // The stored position is local, so it is applied after the parent is set.
  transform()->SetLocalPosition({d.localPositionX, d.localPositionY, d.localPositionZ});
  SetScale(d.localScale);
  SetSortingOrder(d.sortingOrder);
}

}  // namespace Rindle::Component
