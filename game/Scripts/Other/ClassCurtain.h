#pragma once
// A window curtain that rolls up and down at each tap (local y 1.31 up, 1.05 down) and keeps its
// state in "CurtainSwitch"; each tap also shows its next picture, through a picture frame of its
// own that hears the tap first.
#include <memory>

#include "Scripts/Other/PictureFrame.h"
#include "Scripts/Other/Prop.h"

namespace Rindle::Other {

class ClassCurtain : public Prop {
 public:
  static constexpr float UpY = 1.31f;
  static constexpr float DownY = 1.05f;

  explicit ClassCurtain(Component::BaseComponent* cpt);

  engine::Ref<Component::BaseComponent> m_Component;
  std::shared_ptr<PictureFrame> m_PictureFrame;
  bool m_Switch = false;

  void Init();
  void Tap();
  // Places the curtain for its current state.
  void SetPos();

 protected:
  void Wire() override;
  void OnDestroy() override;
};

}  // namespace Rindle::Other
