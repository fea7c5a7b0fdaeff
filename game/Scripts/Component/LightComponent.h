#pragma once
// A light switch: every touch that began on it toggles the light (an armature animation or the
// first child shown or hidden), plays the switch sound and changes the room's brightness.
#include <string>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"

namespace engine {
class ArmatureComponent;
}

namespace Rindle::Component {

class LightComponent : public BaseComponent, public IDragKind {
 public:
  static constexpr const char* SwitchSound = "灯开关";

  bool isDragonBones = false;
  engine::Ref<engine::ArmatureComponent> uac;
  std::string lightStateName;
  std::string extinctStateName;
  bool lightState = true;
  float lightnum = 0;
  engine::Ref<engine::Transform> lighttf;

  void Init() override;
  void SaveData() override;
  void GetData() override;
  void TouchUp() override;
  void Sorting() override { DragDrop::Base_Sorting(*this); }
  void Dispose(bool des) override { DragDrop::Base_Dispose(*this, des); }
  void VisitFields(engine::FieldVisitor& v) override;

  // The room's brightness as its switches say (full, less each switch that is off), applied to
  // its light overlay; run when the room has been built, since the brightness itself is kept
  // only in memory while the switches' states are stored.
  static void ApplyStates(Model::SceneModel& room);
};

}  // namespace Rindle::Component
