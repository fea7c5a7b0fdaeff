#pragma once
// A pot or box with one matching lid: while the lid is on, nothing else goes in.
#include <string>

#include "Scripts/Component/Container/ContainerComponent.h"

namespace Rindle::Component::Container {

class MatchedContainer : public ContainerComponent {
 public:
  static constexpr float LidReach = 0.7f;

  std::string lidnName;
  engine::Ref<engine::Transform> m_LidPos;
  engine::Ref<BaseComponent> m_Lid;

  void Awake() override;
  void Init() override;
  void Reset() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
  void ComeOut(const std::string& instanceId) override;
  void SaveData() override;
  void GetData() override;
};

}  // namespace Rindle::Component::Container
