/*
 * Runs a beam that is either on, holding a floating object, or off, passing objects on to the drop
 * search. The constructor reads the scene children and any saved state, Toggle flips the state
 * later, and both use ApplyState to write the record and update visuals and sound. Invoke treats a
 * dropped object according to that state. The float is an endless tween, so code that takes an
 * object out of the beam replaces it with an empty one.
 */
#include "Scripts/Component/Container/Universal/AntigravityEffect.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component::Container::Universal {

bool AntigravityEffect::Fits(UniversalContainer* container) {
  if (!container) return false;
  engine::Transform* tf = container->transform();
  return tf->Find("obj") && tf->Find("Feichuan_12") && tf->Find("Shiyanshi1_16");
}

AntigravityEffect::AntigravityEffect(UniversalContainer* container) : BaseInEffect(container) {
  state = true;
  if (!container) return;
  // Ends the float of an object that is taken out, as the looping tween would not finish by
  // itself.
  container->onComeOut.AddListener(NuboAction<BaseComponent*>(this, "StopFloat", [](BaseComponent* leaving) {
    if (leaving) leaving->SetMoveTween(engine::Tween());
  }));
  engine::Transform* tf = container->transform();
  // Must be set before Float runs further down, since Float places objects at startPos.
  if (auto* obj = tf->Find("obj")) startPos = {obj->localPosition().x, obj->localPosition().y};
  if (auto* fx = tf->Find("Feichuan_12")) effect = engine::Ref<engine::GameObject>(fx->gameObject());
  if (auto* light = tf->Find("Shiyanshi1_16"))
    lightSr = engine::Ref<engine::SpriteRenderer>(light->gameObject()->GetComponent<engine::SpriteRenderer>());
  Core::GlobalEventSystem::Bind(ToggleEvent, Core::EventObjectHandler(this, &AntigravityEffect::Toggle));
  // Children already in the container at this point did not come through Invoke, which otherwise
  // adds this entry; the check prevents a second one.
  for (BaseComponent* c : container->LiveChildren())
    if (!container->IsLastContainer(c)) c->lastContainers.emplace_back(container);
  const auto& record = container->jObject;
  // Without a saved boolean the state stays on and ApplyState is not run, so no switch sound
  // plays. A saved false lets the first child go right here.
  if (record.contains("state") && record["state"].is_boolean()) {
    state = record["state"].get<bool>();
    ApplyState();
  }
  if (state)
    for (BaseComponent* c : container->LiveChildren()) Float(c);
}

void AntigravityEffect::Float(BaseComponent* object) {
  object->transform()->SetLocalPosition({startPos.x, startPos.y, 0});
  // The yoyo loop takes one second up and one second down: from a startPos.y of 2 the object
  // climbs to 3 and returns to 2.
  object->SetMoveTween(engine::DOLocalMoveY(object->transform(), startPos.y + 1, 1.0f)
                           .SetLoops(-1, engine::LoopType::Yoyo)
                           .SetEase(engine::Ease::InOutSine));
}

void AntigravityEffect::LetGoFirst() {
  auto floating = target->LiveChildren();
  if (floating.empty()) return;
  BaseComponent* first = floating.front();
  // Stop the float and leave the beam before the drop search places it, so that it neither
  // bobs on where it lands nor stays a child of the beam.
  first->SetMoveTween(engine::Tween());
  target->ComeOut(first->data->instanceId);
  DragDrop::SetParent(*first, nullptr);
  DragDrop::Sorting(*first);
}

void AntigravityEffect::ApplyState() {
  if (!target) return;
  target->jObject["state"] = state;
  if (auto* fx = effect.get()) fx->SetActive(state);
  if (auto* light = lightSr.get()) engine::DOFade(light, state ? 1.0f : 0.0f, FadeTime);
  if (target->transform()->childCount() > 0) target->transform()->GetChild(0)->gameObject()->SetActive(state);
  ObjectServices::Get().PlaySound(state ? OnSound : OffSound);
  if (!state) LetGoFirst();
}

void AntigravityEffect::Toggle(Core::BaseEvent&) {
  state = !state;
  ApplyState();
}

void AntigravityEffect::Invoke(BaseComponent* object) {
  if (!target || !object) return;
  if (!state) {
    object->SetMoveTween(engine::Tween());
    // Entered before the drop search starts, so that the beam is already among the object's last
    // containers when the search runs.
    if (!target->IsLastContainer(object)) object->lastContainers.emplace_back(target);
    DragDrop::Sorting(*object);
    return;
  }
  if (!target->LiveChildren().empty()) {
    // The old object has to leave before the new one is parented below, as the beam holds one at a
    // time.
    LetGoFirst();
    object->SetMoveTween(engine::Tween());
  }
  if (!target->IsLastContainer(object)) object->lastContainers.emplace_back(target);
  DragDrop::SetParent(*object, target);
  Float(object);
  ObjectServices::Get().PlaySound(FloatSound);
}

void AntigravityEffect::OnDestroy() {
  Core::GlobalEventSystem::UnBind(ToggleEvent, Core::EventObjectHandler(this, &AntigravityEffect::Toggle));
}

}  // namespace Rindle::Component::Container::Universal
