/*
 * Moves an object through its pictures as it is dropped. Init hooks the load event, whose handler
 * brings the stored index into range and shows that picture. Sorting then advances the index,
 * shows the result unless offAutoChange is set, and hands the object to the container found for
 * it. TouchDown undoes the placement by leaving parent and container. GetData and SaveData carry
 * the index and the flag through the record.
 */
#include "Scripts/Component/ChangeShapeComponent.h"

#include <cmath>

#include "Scripts/Component/Container/ContainerInfo.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Tools/Expand/OtherExpand.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component {

namespace {
constexpr float kTurnTime = 0.3f;
constexpr int kDragOrder = 50;
}  // namespace

// Wraps to 1, not 0, so sprite 0 does not come round again: with 3 pictures 0 gives 1, 1 gives 2,
// and 2 gives 3, a multiple of 3, hence 1.
int32_t ChangeShapeComponent::NextIndex(int32_t index, size_t count) {
  if (count == 0) {
    NuboConsole::LogError("ChangeShapeComponent: no pictures to change between");
    return index;
  }
  int32_t next = index + 1;
  if (next < 0 || next % static_cast<int32_t>(count) == 0) next = 1;
  return next;
}

void ChangeShapeComponent::ChangeShape(int32_t i) {
  if (i < 0 || static_cast<size_t>(i) >= sprites.size()) {
    NuboConsole::LogError(data->instanceId + ": no picture " + std::to_string(i) + " of " +
                          std::to_string(sprites.size()));
    return;
  }
  OtherExpand::SetSprite(Renderer(), sprites[static_cast<size_t>(i)], [this] { FitBox(); });
}

void ChangeShapeComponent::ChangeShape(std::shared_ptr<engine::Sprite> sprite) {
  OtherExpand::SetSprite(Renderer(), std::move(sprite), [this] { FitBox(); });
}

void ChangeShapeComponent::Init() {
  loadedCompleted.AddListener(NuboAction<>(this, "ChangeShapeComponent.Loaded", [this] {
    // A stored index past the pictures (they changed since) shows the first one.
    if (index < 0 || static_cast<size_t>(index) >= sprites.size()) {
      if (!sprites.empty())
        NuboConsole::LogError(data->instanceId + ": stored picture " + std::to_string(index) + " of " +
                              std::to_string(sprites.size()) + ", showing 0");
      index = 0;
    }
    ChangeShape(index);
  }));
  BaseComponent::Init();
  DragDrop::Install();
}

void ChangeShapeComponent::Sorting() {
  const size_t count = sprites.size();
  index = NextIndex(index, count);
  // With a single picture the cycle lands past it: the object keeps its one picture.
  if (!offAutoChange && static_cast<size_t>(index) < count) ChangeShape(index);
  if (auto* target = Container::ContainerInfo::GetContainer(this)) target->ComeIn(this);
}

void ChangeShapeComponent::TouchDown() {
  if (!data->canDrag) return;
  _moveTween.Kill();
  DragDrop::SetParent(*this, nullptr);
  if (BaseComponent* holder = container()) {
    // The holder is told while container() still names it; only then is the link cleared.
    if (auto* box = dynamic_cast<Container::IContainer*>(holder)) box->ComeOut(data->instanceId);
    SetContainer(nullptr);
  }
  lastOrder = SortingOrder();
  // Rounding up decides whether to tilt: -0.5 becomes 0 and starts no turn, 0.2 becomes 1 and
  // does.
  if (std::ceil(moveEuler) != 0.0f) SetRotateTween(engine::DORotate(transform(), {0, 0, moveEuler}, kTurnTime));
  lastContainers.clear();
  SetSortingOrder(kDragOrder);
}

void ChangeShapeComponent::SaveData() {
  BaseComponent::SaveData();
  jObject["i"] = index;
  jObject["off"] = offAutoChange;
}

void ChangeShapeComponent::GetData() {
  BaseComponent::GetData();
  index = Model::RecordJson::ReadInt(jObject, "i");
  offAutoChange = Model::RecordJson::ReadBool(jObject, "off");
}

}  // namespace Rindle::Component
