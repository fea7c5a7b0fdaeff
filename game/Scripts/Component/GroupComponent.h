#pragma once
// A holder of other objects with no touch handling and no sprites of its own; it counts as
// loaded as soon as it is initialised.
#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"

namespace Rindle::Component {

class GroupComponent : public BaseComponent, public IDragKind {
 public:
  static constexpr int32_t GroupPrefabId = 400043;
  static constexpr const char* GroupName = "Group";
  static constexpr const char* GroupAbPath = "Common/Group";

  void Init() override;
  void SaveData() override;
  void GetData() override;
  void Reset() override;
  bool ListensToTouches() override { return false; }
  void Sorting() override { DragDrop::Base_Sorting(*this); }
  void Dispose(bool des) override { DragDrop::Base_Dispose(*this, des); }
  std::optional<float> Hight() override { return 0.0f; }
  std::optional<float> Width() override { return 0.0f; }

 private:
  void ApplyUse();
};

}  // namespace Rindle::Component
