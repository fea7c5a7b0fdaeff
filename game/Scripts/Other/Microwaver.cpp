/*
 * Flips a door on each tap and keeps sprite, collider depth, the record's `use` and the stored
 * "Open" in step with it. ApplyDoor is the one place that pushes `open` out to the object, for
 * both a tap and the restore after loading. A tap also restarts a one-second timer that ends the
 * glow and shows the effect at the children.
 */
#include "Scripts/Other/Microwaver.h"

#include "Scripts/Manager/EffectManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

namespace Rindle::Other {

Microwaver::Microwaver(Component::Container::CommonContainer* container) : target(container) {}

engine::Transform* Microwaver::transform() const {
  auto* c = target.get();
  return c ? c->transform() : nullptr;
}

void Microwaver::Wire() {
  auto* cpt = target.get();
  if (!cpt) return;
  DisposeOnDestroy(cpt);
  Listen(cpt->onTouchUp, "Tap", [this](Manager::VTouchInfo*) { Tap(); });
  fire = engine::Ref<engine::Transform>(cpt->transform()->Find("fire"));
  if (engine::Transform* c = cpt->transform()->Find("cover"))
    cover = engine::Ref<engine::SpriteRenderer>(c->gameObject()->GetComponent<engine::SpriteRenderer>());
  if (engine::Transform* f = fire.get()) f->gameObject()->SetActive(false);
  Listen(cpt->loadedCompleted, "Restore", [this] { Restore(); });
}

// Sprite 2 is the open face and sprite 1 the closed one; with only two sprites, opening leaves the
// picture as it is, while collider and `use` still change.
void Microwaver::ApplyDoor() {
  auto* cpt = target.get();
  if (!cpt) return;
  if (auto* door = cover.get()) {
    const size_t face = open ? 2 : 1;
    if (face < cpt->sprites.size()) door->SetSprite(cpt->sprites[face]);
  }
  if (auto* box = cpt->boxCollider.get()) box->SetCenter({box->center().x, box->center().y, open ? 3.0f : -3.0f});
  cpt->data->use = open;
}

void Microwaver::Restore() {
  auto* cpt = target.get();
  if (!cpt) return;
  open = Value<bool>(cpt->jObject, "Open");
  ApplyDoor();
}

void Microwaver::Tap() {
  auto* cpt = target.get();
  if (!cpt) return;
  open = !open;
  ApplyDoor();
  // The door's state is read back from "Open" on the next visit.
  cpt->jObject["Open"] = open;
  bool holdsSomething = false;
  for (auto& ref : cpt->children) holdsSomething = holdsSomething || ref.get();
  if (engine::Transform* f = fire.get()) f->gameObject()->SetActive(!open && holdsSomething);
  // Killing the running timer first means two quick taps leave one pending end, a second after the
  // later tap.
  m_heat.Kill();
  std::weak_ptr<Prop> weak = weak_from_this();
  m_heat = ToolsByTovik::Timer::Timer::Creator(1.0f, nullptr).SetCallBack([weak, this] {
    // The weak pointer is tested before `disposedValue`, because `this` may only be read while the
    // prop exists.
    if (!weak.lock() || disposedValue) return;
    m_heat = nullptr;
    if (engine::Transform* f = fire.get()) f->gameObject()->SetActive(false);
    auto* c = target.get();
    if (!c) return;
    for (auto& ref : c->children)
      if (Component::BaseComponent* item = ref.get()) Manager::EffectManager::Instance()->ShowEffect(PuffEffect, item->Positon());
  });
}

void Microwaver::OnDestroy() {
  // The heating timer must not reach the microwave's things after the room is left.
  m_heat.Kill();
  m_heat = nullptr;
  // The tap entry holds a shared pointer to this prop, so removing it also gives up that
  // ownership.
  if (auto* cpt = target.get()) {
    Unlisten(cpt->onTouchUp, "Tap");
    Unlisten(cpt->onDestory, "Dispose");
  }
}

}  // namespace Rindle::Other
