/*
 * Takes a dropped coin and, after a short delay, moves one of the machine's child objects to the
 * tray. CanComeIn decides whether the coin is accepted, ComeIn throws it away and starts the
 * timer, and Vend picks the snack when the timer ends. OnShow separately watches the food among
 * the children, so that eating a snack locks it against dragging.
 */
#include "Scripts/Component/Container/VendingMachineComponent.h"

#include "Scripts/Component/FoodComponent.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Model/SceneModel.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"

namespace Rindle::Component::Container {

void VendingMachineComponent::Init() {
  ContainerComponent::Init();
  point = engine::Ref<engine::Transform>(transform()->Find("point"));
  // The room raises its show notice right after building its objects, before any of them has
  // started, so a machine that starts in a built room looks at its snacks at once.
  if (Model::SceneModel* room = ObjectServices::Get().ActiveSceneModel(); room && room->IsBuilt()) OnShow();
}

void VendingMachineComponent::OnShow() {
  for (BaseComponent* c : LiveChildren()) {
    if (c->data->componetType != Model::ComponentType::Food) continue;
    auto* food = dynamic_cast<FoodComponent*>(c);
    if (!food) continue;
    engine::Ref<BaseComponent> snack(food);
    food->onEaten.AddListener(NuboAction<IEat*>(this, "OnSnackEaten", [snack](IEat*) {
      if (BaseComponent* s = snack.get()) s->data->canDrag = false;
    }));
  }
}

void VendingMachineComponent::RemoveEvent() {
  m_vendTimer.Kill();
  ContainerComponent::RemoveEvent();
}

bool VendingMachineComponent::CanComeIn(BaseComponent* cpt) {
  // The name test is a substring search, so a name with more text around the coin name passes too.
  if (!cpt || cpt->data->name.find(CoinName) == std::string::npos || !InRange(cpt)) return false;
  if (LiveChildren().empty()) {
    // Nothing to vend: the coin is not taken.
    engine::Log::Warning(data->instanceId + ": the vending machine is empty, the coin is refused");
    return false;
  }
  return true;
}

void VendingMachineComponent::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  DragDrop::Dispose(*cpt, false);
  engine::Ref<VendingMachineComponent> self(this);
  m_vendTimer.Kill();
  // Killing the pending timer first means that a second coin within 0.2 seconds restarts the wait,
  // and the two coins together bring one snack.
  m_vendTimer = ToolsByTovik::Timer::Timer::Creator(VendDelay, nullptr).SetCallBack([self] {
    if (VendingMachineComponent* me = self.get()) me->Vend();
  });
}

void VendingMachineComponent::Vend() {
  auto items = LiveChildren();
  // The children are listed again here because the last snack may have left since CanComeIn
  // looked.
  if (items.empty()) return;
  BaseComponent* chosen = items[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
  engine::Vector3 tray = point ? point->localPosition() : engine::Vector3{0, 0, 0};
  chosen->SetLocalPosition(tray);
}

}  // namespace Rindle::Component::Container
