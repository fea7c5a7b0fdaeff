/*
 * Decides which dropped objects the bin accepts and disposes of those it takes, after a sound and,
 * for some clones, the building of another object.
 */
#include "Scripts/Component/Container/TrashContainer.h"

#include "Scripts/Component/CupComponent.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Model/SceneModel.h"
#include "engine/log/Log.h"

namespace Rindle::Component::Container {

bool TrashContainer::CanComeIn(BaseComponent* cpt) {
  if (!cpt) return false;
  bool rejected = false;
  // A kind listed in rejectTypes is refused even when both position tests below pass.
  for (auto t : rejectTypes)
    if (t == cpt->data->componetType) rejected = true;
  return OnBottom(cpt, dis) && InRange(cpt) && !rejected;
}

void TrashContainer::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  auto& services = ObjectServices::Get();
  engine::Log::Error(cpt->name + "进入垃圾桶后被删除");
  if (cpt->data->componetType == Model::ComponentType::Cup)
    if (auto* cup = dynamic_cast<CupComponent*>(cpt)) cup->DrinkFinish();
  services.PlaySound(TrashSound);
  // The build needs both "Clone" in the instanceId and a non-empty appendix; without an active
  // room the room name passed is empty.
  if (cpt->data->instanceId.find("Clone") != std::string::npos && !cpt->data->appendix.empty()) {
    Model::SceneModel* room = services.ActiveSceneModel();
    services.BuildNoClone(cpt->data->appendix, room ? room->name : std::string());
  }
  // Comes last because the steps above still read cpt.
  DragDrop::Dispose(*cpt, false);
}

}  // namespace Rindle::Component::Container
