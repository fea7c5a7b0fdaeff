#pragma once
// A coloured test tube of the laboratory: carried near the beaker's pour points it pours (its
// pouring animation plays in place of its picture) and, when that animation ends, tells the
// beaker its colour. Letting go shows the tube again.
#include <string>

#include "Scripts/Other/Prop.h"

namespace engine {
class ArmatureComponent;
}

namespace Rindle::Other {

class TestTube : public Prop {
 public:
  TestTube(Component::BaseComponent* cpt, std::string color);

  engine::Ref<Component::BaseComponent> target;
  bool isDone = false;
  bool canPlay = false;
  engine::Ref<engine::ArmatureComponent> uac;
  std::string color;

 protected:
  void Wire() override;
  void OnDestroy() override {}

 private:
  void Moved();
  void Released();
  void ShowTube(bool tube);
};

}  // namespace Rindle::Other
