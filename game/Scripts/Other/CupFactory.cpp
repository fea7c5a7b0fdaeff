/*
 * Makes cups on touch and hands the running touch over to the new cup. TouchDown checks the room's
 * count, builds the cup at the stack, starts IETouchDown and points the touch record at the cup. A
 * tenth of a second later the routine reads that record again and either starts a drag or sorts
 * the cup into the room.
 */
#include "Scripts/Other/CupFactory.h"

#include "Scripts/Component/DragDrop.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace Rindle::Other {

CupFactory::CupFactory(Component::BaseComponent* cpt) : target(cpt) {}

void CupFactory::Wire() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  Listen(cpt->onTouchDown, "TouchDown", [this](Manager::VTouchInfo* info) { TouchDown(info); });
}

// Counts saved records of the shown room, not live objects. A record counts when its template path
// is the cup's and its id starts with "Clone_": "Clone_7" counts, "MyClone_7" does not. With no
// room shown the count is 0, so the limit doesn't stop a touch.
int CupFactory::CupsInRoom() {
  Model::SceneModel* room = Component::ObjectServices::Get().ActiveSceneModel();
  if (!room) return 0;
  int n = 0;
  for (auto& [id, record] : room->allJObjectDatas)
    if (record.is_object() && record.value("abPath", std::string()) == CupTemplate && id.rfind("Clone_", 0) == 0) ++n;
  return n;
}

void CupFactory::TouchDown(Manager::VTouchInfo* info) {
  Component::BaseComponent* cpt = target.get();
  if (!cpt || !info) return;
  if (CupsInRoom() >= MaxCups) {
    engine::Log::Warning("the cup stack gives no more: the room holds " + std::to_string(MaxCups) + " cups");
    return;
  }
  clone = Core::ComponentFactory::Instance()->BuildComponent(Core::CloneType::Cup);
  if (!clone) return;
  clone->BuildComponent({});
  Component::BaseComponent* cup = clone->CptClone();
  if (!cup) return;
  // The cup appears at the stack, wherever in the room's tree it was made.
  cup->transform()->SetPosition(cpt->transform()->position());
  // The line above places the cup in world space; reading the local position back gives the same
  // place relative to the cup's parent, which is what the component is told.
  cup->SetLocalPosition(cup->transform()->localPosition());
  ToolsByTovik::IEnumeratorCenter::StartCoroutineTask(IETouchDown(info->fingerId, engine::Ref<Component::BaseComponent>(cup)));
  // From here the touch belongs to the cup. The routine has only reached its wait by now, and it
  // later compares checkTf with the cup's transform, so this must be set within that wait.
  info->behaviour = engine::Ref<NuboWorldBehaviour>(cup);
  info->checkTf = engine::Ref<engine::Transform>(cup->transform());
}

engine::Coroutine CupFactory::IETouchDown(int finger, engine::Ref<Component::BaseComponent> cupRef) {
  co_await engine::WaitForSeconds{0.1f};
  // The cup may have been destroyed during the wait, so it is looked up again before use.
  Component::BaseComponent* cup = cupRef.get();
  if (!cup) co_return;
  Manager::TouchManager* tm = Manager::TouchManager::Existing();
  Manager::VTouchInfo* info = tm && finger >= 0 && finger < static_cast<int>(tm->touchInfos.size())
                                  ? tm->touchInfos[static_cast<size_t>(finger)].get()
                                  : nullptr;
  // A missing record counts as a lifted finger, which leads to the sorting branch.
  const engine::TouchPhase phase = info ? info->TouchPhase() : engine::TouchPhase::Ended;
  const bool held = phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved ||
                    phase == engine::TouchPhase::Stationary;
  // A pressed finger alone is not enough: it may have been lifted and put down on something else
  // during the wait, and then checkTf no longer names this cup.
  if (held && info->checkTf.get() == cup->transform()) {
    Component::DragDrop::TouchDown(*cup);
  } else {
    Component::DragDrop::Sorting(*cup);
  }
}

}  // namespace Rindle::Other
