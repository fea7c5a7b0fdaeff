#pragma once
// The title screen's controller: a plain behaviour object over the title scene "Start", made on
// the completion notice that announces that scene. A tap on play drives the school bus off the
// right edge of the screen and asks for the town map; on arrival it builds the map hub and shows
// the banner. Held by the asset facade (gameStart1) until the next title controller replaces it.
#include <memory>
#include <string>

#include "Scripts/Core/BaseScript.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"

namespace Rindle::View {

class GameStart : public BaseScript {
 public:
  static constexpr const char* BGM = "0片头背景+选择页面音乐";

  GameStart();
  ~GameStart() override;

  void Play(const std::string& aniName, int playTimes);
  void OnPlay();
  void OnLogEvent(const std::string& evtName);
  void Destroys(const std::string& left, const std::string& entered);
  void OnCompleted(const std::string& left, const std::string& entered);
  void OnDestroy() override;
  using BaseScript::Dispose;

  engine::Ref<engine::ArmatureComponent> m_SchoolBus;
  engine::Ref<engine::SpriteRenderer> m_TitleSr;
  engine::Ref<engine::Transform> m_CanvasTf;
  engine::Ref<engine::Transform> m_Target;
  engine::Ref<engine::UI::Button> m_PlayBtn;
  bool m_IsPlaying = false;
  float CARLENGTH = 6;
  engine::Ref<engine::Transform> cat;
  engine::Ref<engine::Transform> monkey;

  // Where the bus drives to: computed once on construction.
  float busTargetX() const { return m_busTargetX; }
  bool disposed() const { return disposedValue; }

 private:
  void Entrance();
  void PlacePlayButton();
  void OnBusComplete(const std::string& animationName);

  float m_busTargetX = 0;
  int m_destroyListener = 0;
  int m_completedListener = 0;
  int m_busListener = 0;
  // Lives as long as the controller: callbacks of timers, tweens and events check it.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Rindle::View
