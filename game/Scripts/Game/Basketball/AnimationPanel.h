#pragma once
// The result panel of the ball-throwing game: a face for the current streak (its first child's
// image), one mark per goal (the toggles of its second child's children) and the score (the
// first text below it, tweened to goals × 10 with scrambled numerals). The third goal shows the
// victory effect; when it stops, the next-room panel opens on a map run, else the playground is
// loaded (no interstitial), and the game's sound group is unloaded either way. Goals after the
// third still count and score.
//
// Global namespace: the scene names the type without one.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

class AnimationPanel : public engine::Behaviour {
 public:
  engine::Ref<engine::UI::Image> animationImg;
  int wins = 0;
  int fails = 0;
  int count = 0;
  std::vector<std::shared_ptr<engine::Sprite>> happinessSpr;
  std::vector<std::shared_ptr<engine::Sprite>> unhappinessSpr;
  std::vector<engine::Ref<engine::UI::Toggle>> toggles;
  engine::Ref<engine::UI::Text> scoreText;

  static constexpr int WinAt = 3;
  static constexpr float ScoreSeconds = 0.3f;
  static constexpr const char* ScoreFont = "Fonts/OLVR93W";

  // The panel of the running scene (set at its first frame), or null.
  static AnimationPanel* Ins() { return s_ins.get(); }

  void Win();
  void Fail();
  void PlayAnimation();
  bool ShowedVictory() const { return m_victory; }

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void WinExit();
  static inline engine::Ref<AnimationPanel> s_ins;
  bool m_victory = false;
};
