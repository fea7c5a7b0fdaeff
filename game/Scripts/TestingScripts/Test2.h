#pragma once
// Developer trial behaviour: asks the asset queue for the panda character once per entry of `vs`
// and logs what arrives; toScene() lowers the background and the ground's objects by 1.72.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

class Test2 : public engine::Behaviour {
 public:
  static constexpr float Drop = 1.72f;
  static constexpr const char* PandaPath = "Prefabs/Character/熊猫";

  std::vector<std::string> vs;

  void toScene();
  void create() {}

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};
