/*
 * Moves a dropped object into the basket with a short tween to a position worked out in world
 * space. Invoke parents it to the basket, gets x from KeepInside, picks y by comparing distance
 * with half the object's height, and converts the result to the basket's local space.
 */
#include "Scripts/Component/Container/Universal/BasketEffect.h"

#include "Scripts/Component/Container/Universal/KeepInside.h"
#include "Scripts/Component/Container/Universal/UniversalContainer.h"
#include "Scripts/Core/NuboConsole.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component::Container::Universal {

namespace {
std::string Text(engine::Vector3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
}  // namespace

BasketEffect::BasketEffect(UniversalContainer* container) : BaseInEffect(container) {
  if (container)
    if (auto* p = container->transform()->Find("basketpoint")) point = engine::Ref<engine::Transform>(p);
}

void BasketEffect::Invoke(BaseComponent* object) {
  if (!target || !object) return;
  referencePoint = point ? point->position() : max + engine::Vector3{0, 1, 0};
  engine::Bounds range = target->GetRange();
  max = range.max();
  min = range.min();
  distance = referencePoint.y - max.y;
  DragDrop::SetParent(*object, target);
  float x = KeepInside(object->transform()->position().x, range, ContainerComponent::ItemBox(object));
  float before = object->transform()->position().y;
  float half = object->Hight().value_or(0) * 0.5f;
  // With the rim at 2 and the reference at 2.5, distance is 0.5: an object 2 high with
  // PlacePoint().y of -1 goes to 3, one 0.8 high goes to 2.5. A missing height counts as 0.
  float y = distance < half ? max.y - object->PlacePoint().y : referencePoint.y;
  NuboConsole::Log(std::to_string(distance) + "改变Y之前" + std::to_string(before));
  NuboConsole::Log("改变Y之后" + std::to_string(y));
  engine::Vector3 world{x, y, 0};
  NuboConsole::Log(Text(world) + "世界");
  // The object is already a child of the basket, so the local tween needs its goal in the basket's
  // space.
  engine::Vector3 local = target->transform()->InverseTransformPoint(world);
  NuboConsole::Log(Text(local) + "局部");
  object->SetMoveTween(engine::DOLocalMove(object->transform(), {local.x, local.y, 0}, MoveTime));
}

}  // namespace Rindle::Component::Container::Universal
