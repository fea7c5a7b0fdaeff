/*
 * Seats people on a chair or bench and lets them off again. CanComeIn judges the drop; ComeIn then
 * parents the object, starts its move to the bottom edge of the range and ends in the base's
 * bookkeeping. On a narrow seat it also calls the argumentless ComeOut, which passes the first
 * child to the room's ground. Parenting comes first, since the child count and local coordinates
 * depend on it.
 */
#include "Scripts/Component/Container/ChairContainer.h"

#include <cmath>

#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/ObjectServices.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component::Container {

using Character::CharacterComponent;
using Model::ComponentType;

void ChairContainer::SaveData() {
  ContainerComponent::SaveData();
  jObject["fr"] = fallRight;
}

void ChairContainer::GetData() {
  ContainerComponent::GetData();
  fallRight = Model::RecordJson::ReadBool(jObject, "fr", false);
}

void ChairContainer::Reset() {
  ContainerComponent::Reset();
  data->componetType = ComponentType::Chair;
}

// The object's bottom must be less than one unit above or below the range's bottom, and its
// position, not just its box, within the x span.
bool ChairContainer::CanComeIn(BaseComponent* cpt) {
  return cpt && !IsLastContainer(cpt) && InRange(cpt) && OVBottom(cpt, 1) && InRangeX_CC(cpt) &&
         cpt->data->componetType == ComponentType::Human;
}

void ChairContainer::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  auto* character = dynamic_cast<CharacterComponent*>(cpt);
  if (character) {
    character->SetParent(this);
  } else {
    DragDrop::SetParent(*cpt, this);
  }
  if (!IsLastContainer(cpt)) cpt->lastContainers.emplace_back(this);
  engine::Bounds range = GetRange();
  float x;
  if (Width().value_or(0) < SingleSeatWidth) {
    // The newcomer is already a child here, so a count of two means someone sat there before.
    if (LiveChildren().size() >= 2) ComeOut();
    x = transform()->position().x;
  } else {
    engine::Bounds item = ItemBox(cpt);
    float shift = 0;
    if (item.min().x < range.min().x) shift = range.min().x - item.min().x;
    if (item.max().x > range.max().x) shift = range.max().x - item.max().x;
    // A range from 0 to 6 and a box from -1 to 1 around x 0 give shift 1 and x 0.5.
    x = cpt->transform()->position().x + shift * 0.5f;
  }
  engine::Vector3 seat = transform()->InverseTransformPoint({x, range.min().y, 0});
  float duration = std::fabs(cpt->transform()->localPosition().y - seat.y) / SitSpeed;
  cpt->SetMoveTween(engine::DOLocalMove(cpt->transform(), {seat.x, seat.y, 0}, duration));
  if (character && character->Animator()) character->Animator()->SitDown();
  ContainerComponent::ComeIn(cpt);
}

void ChairContainer::ComeOut() {
  auto sitters = LiveChildren();
  if (sitters.empty()) return;
  BaseComponent* first = sitters.front();
  engine::Bounds range = GetRange();
  float half = first->Width().value_or(0) * 0.5f;
  engine::Vector3 p = first->transform()->position();
  p.x = fallRight ? range.min().x + half : range.min().x - half;
  first->transform()->SetPosition(p);
  auto* character = dynamic_cast<CharacterComponent*>(first);
  if (character && character->Animator()) character->Animator()->Default(-1);
  if (character) {
    character->SetParent(nullptr);
  } else {
    DragDrop::SetParent(*first, nullptr);
  }
  // Clears the sitter's parent and container, so it has to run before the ground takes the sitter,
  // not after.
  ContainerComponent::ComeOut(first->data->instanceId);
  // The ground's test finds where the sitter lands; it takes the sitter in any case.
  if (auto* ground = dynamic_cast<IContainer*>(ObjectServices::Get().Ground())) {
    ground->CanComeIn(first);
    ground->ComeIn(first);
  }
}

}  // namespace Rindle::Component::Container
