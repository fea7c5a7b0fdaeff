#pragma once
// A rocking chair: idle at the first frame of its rocking animation until a character sits on
// its seat "yizi"; then it rocks with its sound until the rider leaves. A new rider replaces the
// old one, who is placed by the ordinary drop. A rider saved on it is put back under the seat
// and rocking starts once the room's loading panel has gone.
#include "Scripts/Component/Container/ContainerComponent.h"
#include "Scripts/Core/NuboAction.h"

namespace engine {
class ArmatureComponent;
class Transform;
}  // namespace engine
namespace Rindle::Manager {
class SoundItem;
}

namespace Rindle::Component::Container {

class RockingChairContainer : public ContainerComponent {
 public:
  static constexpr const char* Sound = "2秋千";
  static constexpr float ReachBelow = 3.5f;

  engine::Ref<engine::ArmatureComponent> uac;
  engine::Ref<engine::Transform> chair;
  std::shared_ptr<Manager::SoundItem> sound;

  void Init() override;
  void SaveData() override;
  void GetData() override;
  void RemoveEvent() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
  void ComeOut(const std::string& instanceId) override;
  // Restores a rider read from the record.
  void _Init();

 private:
  NuboAction<> HideViewListener();
};

}  // namespace Rindle::Component::Container
