#pragma once
// The office's cup stack: a touch takes a new cup, which follows the finger when the finger is
// still down 0.1 s later and is put down like any dropped object otherwise. A room holds at most
// MaxCups made cups; a touch beyond that takes none and says so in the log.
#include <memory>

#include "Scripts/Core/ComponentFactory.h"
#include "Scripts/Other/Prop.h"
#include "engine/routine/Coroutine.h"

namespace Rindle::Other {

class CupFactory : public Prop {
 public:
  static constexpr const char* CupTemplate = "Common/办公室杯子";
  static constexpr int MaxCups = 20;

  explicit CupFactory(Component::BaseComponent* cpt);

  engine::Ref<Component::BaseComponent> target;
  std::shared_ptr<Core::IComponentItem> clone;

  void TouchDown(Manager::VTouchInfo* info);
  // `finger` is the touch's finger; its routing record is read again when the routine wakes.
  engine::Coroutine IETouchDown(int finger, engine::Ref<Component::BaseComponent> cup);
  // The cups made at the stack that the shown room holds now.
  static int CupsInRoom();

 protected:
  void Wire() override;
  void OnDestroy() override {}
};

}  // namespace Rindle::Other
