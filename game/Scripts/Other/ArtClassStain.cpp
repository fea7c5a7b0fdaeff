/*
 * Grows, tints and shrinks one stain, and keeps it listed in the art classroom's unit. Wire caches
 * the renderer and adds the stain to the list; Show and CleanUp start tweens of the same length
 * and flip the shown flag at once, before the tweens end. OnDestroy takes the entry out again and
 * drops the references.
 */
#include "Scripts/Other/ArtClassStain.h"

#include <algorithm>

#include "Scripts/Model/Unit/RoomUnits.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/tween/DOTween.h"

namespace Rindle::Other {

ArtClassStain::ArtClassStain(Component::BaseComponent* component) : m_Component(component) {}

void ArtClassStain::Wire() {
  Component::BaseComponent* cpt = m_Component.get();
  if (!cpt) return;
  m_Sr = engine::Ref<engine::SpriteRenderer>(cpt->Renderer());
  if (auto* box = cpt->boxCollider.get()) box->SetCenter({box->center().x, box->center().y, 10});
  DisposeOnDestroy(cpt);
  // shared_from_this needs a shared_ptr owner to exist already, so the listing cannot be done in
  // the constructor.
  if (auto* unit = Unit::NuboUnit::FindUnit<Unit::ArtClassRoom>())
    unit->allStain.push_back(std::static_pointer_cast<ArtClassStain>(shared_from_this()));
}

engine::Vector2 ArtClassStain::Pos() const {
  Component::BaseComponent* cpt = m_Component.get();
  if (!cpt) return {};
  engine::Vector3 p = cpt->Positon();
  return {p.x, p.y};
}

void ArtClassStain::Show(engine::Color color) {
  Component::BaseComponent* cpt = m_Component.get();
  if (!cpt) return;
  // Alpha is forced to 1, so a colour passed in with a lower alpha still ends opaque.
  m_targetColor = engine::Color(color.r, color.g, color.b, 1);
  m_scale = engine::Random::Range(MIN, MAX);
  cpt->SetScaleTween(engine::DOScale(cpt->transform(), m_scale, TIME));
  if (auto* r = m_Sr.get()) engine::DOColor(r, m_targetColor, TIME);
  m_isShow = true;
}

void ArtClassStain::CleanUp() {
  Component::BaseComponent* cpt = m_Component.get();
  if (!cpt) return;
  cpt->SetScaleTween(engine::DOScale(cpt->transform(), 0.0f, TIME));
  if (auto* r = m_Sr.get()) engine::DOColor(r, engine::Color(0, 0, 0, 0), TIME);
  m_isShow = false;
}

void ArtClassStain::OnDestroy() {
  if (auto* unit = Unit::NuboUnit::FindUnit<Unit::ArtClassRoom>()) {
    auto& list = unit->allStain;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const std::weak_ptr<ArtClassStain>& w) {
                                // Entries whose stain has already gone are swept out in the same
                                // pass.
                                auto s = w.lock();
                                return !s || s.get() == this;
                              }),
               list.end());
  }
  m_Component = nullptr;
  m_Sr = nullptr;
  m_isShow = false;
}

}  // namespace Rindle::Other
