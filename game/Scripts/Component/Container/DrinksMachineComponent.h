#pragma once
// The drinks machine (the laboratory's tap, the office's water dispenser): it holds one cup under
// its spout and fills it, with the drink picture of the cup's kind or, without one, with its
// water colour; a cup carried within half a unit of its catch point fills while the tap is on.
// Its stream is the child "drink", collapsed while nothing pours; its particles, when it has
// them, run for a second at each filling.
//
// Record keys beside the container's: "sprite_abPath" (the stream's picture), "switchState"
// (the tap is on; the room's set-up flips it), "dcsn" (the sound of a carried cup filling), and
// the water colour "ucr", "ucg", "ucb", "uca". Its sprite list holds one drink picture per cup
// kind, by the cup's number.
#include <memory>
#include <string>

#include "Scripts/Component/Container/ContainerComponent.h"
#include "Scripts/Core/BaseEvent.h"
#include "Scripts/Tools/Timer/Timer.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine

namespace Rindle::Component::Container {

class DrinksMachineComponent : public ContainerComponent {
 public:
  static constexpr float CatchDistance = 0.5f;
  static constexpr float MoveTime = 0.35f;
  static constexpr float StreamTime = 0.5f;
  static constexpr float ParticleTime = 1.0f;

  std::string sprite_abPath;
  bool switchState = false;
  std::string soundName;
  engine::Ref<engine::ParticleSystem> particle;
  engine::Color waterColor{0, 0, 0, 0};
  ToolsByTovik::Timer::Timer timer;
  engine::Ref<engine::Transform> catchPoint;

  void Init() override;
  void SaveData() override;
  void GetData() override;
  void LoadAssets() override;
  void UnLoadAssets() override;
  void RemoveEvent() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
  void ComeOut(const std::string& instanceId) override { ContainerComponent::ComeOut(instanceId); }
  // A carried cup asks to be filled.
  void RunWater(Core::BaseEvent& e);

 private:
  // The drink picture and path of a cup kind; none when the machine has none for it.
  std::pair<std::shared_ptr<engine::Sprite>, std::string> DrinkOf(int cupType) const;
  void CollapseStream();
};

}  // namespace Rindle::Component::Container
