/*
 * Clones a stage template, hangs it under the soil and steps it from growing to standing. Play
 * starts the growing animation; the armature's COMPLETE event then starts the default one and
 * raises OnCompleted. The event handler and the destructor share a liveness flag, cleared before
 * the handler is unhooked.
 */
#include "Scripts/Core/PlantStageFactory/StageDBItem.h"

#include "Scripts/Core/NuboConsole.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Rindle::Core {

StageDBItem::StageDBItem(const engine::GameObject* stageTemplate, engine::Transform* parent,
                         const Component::Container::PlantStage& s)
    : stage(s) {
  engine::GameObject* go = engine::Object::Instantiate(stageTemplate);
  m_object = engine::Ref<engine::GameObject>(go);
  engine::ArmatureComponent* armature = go->GetComponent<engine::ArmatureComponent>();
  if (!armature) armature = go->GetComponentInChildren<engine::ArmatureComponent>();
  uac = engine::Ref<engine::ArmatureComponent>(armature);
  // With an armature, its own transform goes under the soil, even when it sits on a child of the
  // clone.
  engine::Transform* tf = armature ? armature->transform() : go->transform();
  tf->SetParent(parent, false);
  tf->SetLocalPosition(stage.pos);
  if (!armature) return;
  armature->SetSortingOrder(-1);
  std::shared_ptr<bool> alive = m_alive;
  m_listener = armature->AddDBEventListener(
      engine::EventObject::COMPLETE, [this, alive](const std::string&, const engine::EventObject& e) {
        // The flag is tested before any member is read. Ends of other animations are ignored, so
        // only finished growth is announced.
        if (!*alive || e.animationState.name != stage.growName) return;
        if (auto* a = uac.get()) a->animation().Play(stage.defaultName, -1);
        // Raised last, because a listener may destroy this item.
        m_OnCompleted.Invoke();
      });
}

StageDBItem::~StageDBItem() {
  *m_alive = false;
  if (auto* a = uac.get()) a->RemoveDBEventListener(engine::EventObject::COMPLETE, m_listener);
}

void StageDBItem::Play() {
  NuboConsole::Log(stage.growName);
  if (auto* a = uac.get()) a->animation().Play(stage.growName, 1);
}

void StageDBItem::SetActive(bool active) {
  if (engine::GameObject* go = uac ? uac->gameObject() : m_object.get()) go->SetActive(active);
}

engine::GameObject* StageDBItem::gameObject() const { return uac ? uac->gameObject() : m_object.get(); }

}  // namespace Rindle::Core
