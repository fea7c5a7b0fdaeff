/*
 * Flips a door or drawer between open and closed and carries that state to its picture, collider,
 * children and container. LoadFinish reads the stored flag when the loading view hides, and Tap
 * reverses and stores it; both then go through Switch and ApplyContainerState. Switch relies on
 * center, so both callers see to it that the collider has been read first.
 */
#include "Scripts/Other/Cabinet.h"

#include "Scripts/Manager/LoadingManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

namespace Rindle::Other {

using Component::Container::ContainerComponent;

// The cast yields null for a component that is not a container, and the container steps are then
// skipped.
Cabinet::Cabinet(Component::BaseComponent* component)
    : m_Component(component), container(dynamic_cast<ContainerComponent*>(component)) {}

void Cabinet::Wire() {
  Component::BaseComponent* cpt = m_Component.get();
  if (!cpt) return;
  if (auto* lm = Manager::LoadingManager::Instance()) {
    std::weak_ptr<Prop> weak = weak_from_this();
    lm->hideViewEvent += Manager::LoadEvent<>::Listener(static_cast<Prop*>(this), "Cabinet.LoadFinish", [weak, this] {
      if (weak.lock()) LoadFinish();
    });
  }
  Listen(cpt->onTouchUp, "Tap", [this](Manager::VTouchInfo*) { Tap(); });
  DisposeOnDestroy(cpt);
  if (ContainerComponent* box = container.get()) {
    Listen(box->onComeIn, "ComeIn", [this](Component::BaseComponent* item) {
      // An item that comes in takes the current state, so it is hidden if the cabinet is closed.
      if (item && item->gameObject()) item->gameObject()->SetActive(m_SwitchState);
    });
  }
}

void Cabinet::LoadFinish() {
  Component::BaseComponent* cpt = m_Component.get();
  if (!cpt) return;
  m_loaded = true;
  // Only x and y are kept, since Switch supplies z itself.
  if (auto* box = cpt->boxCollider.get()) center = {box->center().x, box->center().y, 0};
  m_SwitchState = Value<bool>(cpt->jObject, "mcss");
  Switch();
  ApplyContainerState();
}

void Cabinet::Switch() {
  Component::BaseComponent* cpt = m_Component.get();
  if (!cpt) return;
  if (auto* r = cpt->Renderer()) {
    // With two or more sprites, 0 is open and 1 closed. A single sprite is the closed picture, and
    // opening shows nothing. With none the renderer is left alone.
    if (cpt->sprites.size() >= 2) {
      r->SetSprite(cpt->sprites[m_SwitchState ? 0 : 1]);
    } else if (cpt->sprites.size() == 1) {
      r->SetSprite(m_SwitchState ? nullptr : cpt->sprites[0]);
    }
  }
  if (auto* box = cpt->boxCollider.get()) box->SetCenter({center.x, center.y, m_SwitchState ? 1.0f : -1.0f});
  for (auto& ref : cpt->children)
    if (Component::BaseComponent* child = ref.get()) child->gameObject()->SetActive(m_SwitchState);
}

void Cabinet::Tap() {
  Component::BaseComponent* cpt = m_Component.get();
  if (!cpt) return;
  // A tap before the panel hid still finds the collider's centre as authored.
  if (!m_loaded) {
    if (auto* box = cpt->boxCollider.get()) center = {box->center().x, box->center().y, 0};
    m_loaded = true;
  }
  m_SwitchState = !m_SwitchState;
  Switch();
  cpt->jObject["mcss"] = m_SwitchState;
  ApplyContainerState();
}

void Cabinet::ApplyContainerState() {
  if (ContainerComponent* box = container.get())
    box->state = m_SwitchState ? ContainerComponent::ContainerState::On : ContainerComponent::ContainerState::Off;
}

void Cabinet::OnDestroy() {
  if (Component::BaseComponent* cpt = m_Component.get()) Unlisten(cpt->onTouchUp, "Tap");
  if (auto* lm = Manager::LoadingManager::Existing())
    lm->hideViewEvent -= Manager::LoadEvent<>::Listener(static_cast<Prop*>(this), "Cabinet.LoadFinish", [] {});
}

}  // namespace Rindle::Other
