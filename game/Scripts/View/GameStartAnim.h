#pragma once
// The start-up scene's one behaviour: the first-run privacy step, the tracking step, logging
// off, an audio listener made sure of, the three logo animations, the start-up hub with every
// shared manager, and the ad pools. When the last logo animation ends it loads the title scene
// directly; the completion notice that follows makes the title controller and loads the banner.
#include <string>

#include "engine/animation/ArmatureComponent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"
#include "engine/ui/UnityEvent.h"

class GameStartAnim : public engine::Behaviour {
 public:
  engine::Ref<engine::ArmatureComponent> UAC_Lorrimqiu;
  engine::Ref<engine::ArmatureComponent> UAC_qiu;
  engine::Ref<engine::ArmatureComponent> UAC_Lorrimtu;
  engine::Ref<engine::ArmatureComponent> UAC_Quilloro;
  // Raised when the logo chain ends; without listeners nothing happens.
  engine::UnityEvent<> animFinished;

  // Handler of the loading manager's completion. It runs after the start-up scene has gone and
  // so touches nothing of it.
  static void ToStart(const std::string& left, const std::string& entered);
  // Not started by the game's flow.
  engine::Coroutine PlayLorrimtu();

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void MainStep();
  static void Hide(engine::ArmatureComponent* uac);
  static void ShowAndPlay(engine::ArmatureComponent* uac, const char* animation);
};

namespace engine {
class Registry;
}
// Registers GameStartAnim by name (the start-up scene names it).
void RegisterGameStartAnim(engine::Registry& registry);
