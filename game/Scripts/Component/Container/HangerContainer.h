#pragma once
// The hanger (a dressmaker's model): an outfit dropped on it hangs there, shown spread out on
// its child "Show" while the outfit itself is hidden; a new outfit pushes the old one off.
// Touching the hanger lifts the outfit it holds straight into the finger.
#include "Scripts/Component/Container/ContainerComponent.h"
#include "Scripts/Component/DragDrop.h"

namespace engine {
class SpriteRenderer;
}

namespace Rindle::Component {
class ClothesComponent;
}

namespace Rindle::Component::Container {

class HangerContainer : public ContainerComponent, public IDragKind {
 public:
  static constexpr const char* Effect = "换装特效";

  engine::Ref<ClothesComponent> curClothes;
  engine::Ref<engine::SpriteRenderer> showSpr;

  void Init() override;
  void Reset() override;
  void TouchDown_Check(Manager::VTouchInfo* info) override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
  void ComeOut(const std::string& instanceId) override;
  void Sorting() override { DragDrop::Base_Sorting(*this); }
  void Dispose(bool des) override { DragDrop::Base_Dispose(*this, des); }
  virtual void ChangeClothes(ClothesComponent* clothes);
};

}  // namespace Rindle::Component::Container
