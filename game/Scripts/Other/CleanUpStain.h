#pragma once
// The art classroom's stain cleaner: every broom and mop of the room raises dust while held and
// cleans the first shown stain under it for each 0.3 s it is swept (or held still) there; a
// painting stain reported on the global bus shows one stain, picked at random. It ends with the
// next scene change.
#include <memory>

#include "Scripts/Core/BaseEvent.h"
#include "Scripts/Core/MyComponents.h"
#include "Scripts/Other/Prop.h"

namespace Rindle::Unit {
class ArtClassRoom;
}

namespace Rindle::Other {

class CleanUpStain : public Prop {
 public:
  using Tools = Core::MyComponents<Component::BaseComponent, engine::Ref<Component::BaseComponent>>;
  static constexpr const char* StainEvent = "美术室涂画产生污渍";
  static constexpr float SweepTime = 0.3f;
  static constexpr float Reach = 0.5f;

  explicit CleanUpStain(std::shared_ptr<Tools> components1);

  std::shared_ptr<Tools> m_Components;
  Unit::ArtClassRoom* unit = nullptr;

  void Show(Core::BaseEvent& evt);
  void CleanUp(Component::BaseComponent* cpt);

 protected:
  void Wire() override;
  void OnDestroy() override;
};

}  // namespace Rindle::Other
