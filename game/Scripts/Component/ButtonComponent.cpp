/*
 * Raises onClick when a touch that is tied to this object ends, and shows the first sprite, with a
 * fitted box, once the pictures have loaded.
 */
#include "Scripts/Component/ButtonComponent.h"

#include "engine/render/Renderer.h"

namespace Rindle::Component {

void ButtonComponent::Init() {
  BaseComponent::Init();
  DragDrop::Install();
  loadedCompleted.AddListener(NuboAction<>(this, "ButtonComponent.ShowFirstSprite", [this] {
    if (sprites.empty()) return;
    if (auto* r = Renderer()) r->SetSprite(sprites[0]);
    FitBox();
  }));
}

void ButtonComponent::Reset() {
  BaseComponent::Reset();
  data->componetType = Model::ComponentType::Button;
}

void ButtonComponent::TouchUp_Check(Manager::VTouchInfo* info) {
  DragDrop::Base_TouchUp_Check(*this, info);
  // A null info raises nothing, and listeners run after the base release step.
  if (info && info->behaviour.get() == this) onClick.Invoke();
}

void ButtonComponent::RemoveEvent() {
  BaseComponent::RemoveEvent();
  onClick.RemoveAllListeners();
}

}  // namespace Rindle::Component
