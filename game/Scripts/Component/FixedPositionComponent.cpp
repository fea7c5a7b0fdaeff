/*
 * Ends a drag by giving the object to the container found for it when that is a desk allowing its
 * kind; otherwise it takes the place GetData copied from the record and goes under the ground.
 */
#include "Scripts/Component/FixedPositionComponent.h"

#include "Scripts/Component/Container/ContainerInfo.h"
#include "Scripts/Component/Container/DeskContainer.h"
#include "Scripts/Component/ObjectServices.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"

namespace Rindle::Component {

void FixedPositionComponent::Init() {
  BaseComponent::Init();
  DragDrop::Install();
}

void FixedPositionComponent::GetData() {
  BaseComponent::GetData();
  fixedPosition = {data->firstlocalPositionX, data->firstlocalPositionY, data->firstlocalPositionZ};
}

void FixedPositionComponent::Reset() {
  BaseComponent::Reset();
  data->componetType = Model::ComponentType::FixedPosition;
  data->canDrag = true;
}

// The scale returns to 1 over 0.3 seconds even when dragging is off.
void FixedPositionComponent::TouchUp() {
  if (data->canDrag) Sorting();
  SetScaleTween(engine::DOScale(transform(), 1.0f, 0.3f));
}

void FixedPositionComponent::Sorting() {
  if (!data->canDrag) return;
  auto* target = Container::ContainerInfo::GetContainer(this);
  if (auto* desk = dynamic_cast<Container::DeskContainer*>(target)) {
    if (desk->Allows(data->componetType)) {
      desk->ComeIn(this);
      return;
    }
  }
  // Position comes before parent: SetParent keeps the world placement, so the spot set here
  // survives the change.
  SetLocalPosition(fixedPosition);
  SetSortingOrder(lastOrder);
  DragDrop::SetParent(*this, ObjectServices::Get().Ground());
}

}  // namespace Rindle::Component
