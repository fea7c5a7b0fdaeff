#pragma once
// The container the rooms compose from parts instead of a class per fixture (a hoop, the light
// beam, a basket, the drum kit, a sewing machine): its record lists condition kinds, come-in
// effect kinds and come-out effect kinds. An object is accepted when every listed condition
// holds; coming in runs the come-in effects in order, going out the come-out effects.
//
// The container does not do the common come-in bookkeeping itself: effects enter objects in
// Items, set their container or extend their lastContainers as they need. The built parts live
// from the container's first frame until its destroy event, which disposes each of them.
#include <limits>
#include <memory>
#include <vector>

#include "Scripts/Component/Container/CommonContainer.h"
#include "Scripts/Component/Container/ContainerComponent.h"
#include "Scripts/Component/Container/Universal/UniversalTypes.h"

namespace Rindle::Component::Container::Universal {

class UniversalContainer : public ContainerComponent {
 public:
  std::vector<Core::InEffectType> inEffects;
  std::vector<Core::ConditionsType> conditions;
  std::vector<Core::OutEffectType> outEffects;
  std::vector<std::shared_ptr<Core::IComeIn_Effect>> m_InEffects;
  std::vector<std::shared_ptr<Core::IContainer_Conditions>> m_Conditions;
  std::vector<std::shared_ptr<Core::IComeOut_Effect>> m_OutEffects;
  Direction direction = Direction::None;
  bool tune = false;
  float dis = std::numeric_limits<float>::max();

  static constexpr const char* NoConditionError = "出问题了没有任何一个判断条件";

  void Init() override;
  void Reset() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
  void ComeOut(const std::string& instanceId) override;
  void SaveData() override;
  void GetData() override;

  // Which settings matter, for the authoring tool.
  bool NeedDirction() const;
  bool NeedDistance() const;

 private:
  bool m_built = false;
};

}  // namespace Rindle::Component::Container::Universal
