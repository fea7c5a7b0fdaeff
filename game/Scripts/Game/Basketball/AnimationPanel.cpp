/*
 * Shows the state of a basketball round: a face for the current streak, one lit mark per basket
 * and the score. Win and Fail update the counters and both go through PlayAnimation, which redraws
 * from them and, at the winning count, starts the victory and the way out through WinExit. Start
 * must have collected the child objects first.
 */
#include "Scripts/Game/Basketball/AnimationPanel.h"

#include <algorithm>
#include <string>

#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Game/MiniGameFrame.h"
#include "Scripts/Manager/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/tween/Shortcuts.h"

using Rindle::Game::MiniGameFrame;

void AnimationPanel::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("happinessSpr", happinessSpr);
  v.Field("unhappinessSpr", unhappinessSpr);
}

void AnimationPanel::Start() {
  s_ins = this;
  engine::Transform* t = transform();
  // The layout is positional: child 0 carries the face image, child 1 holds the marks.
  if (t->childCount() > 0) animationImg = t->GetChild(0)->gameObject()->GetComponent<engine::UI::Image>();
  toggles.clear();
  if (t->childCount() > 1) {
    engine::Transform* marks = t->GetChild(1);
    for (int i = 0; i < marks->childCount(); ++i)
      if (auto* toggle = marks->GetChild(i)->gameObject()->GetComponent<engine::UI::Toggle>()) toggles.emplace_back(toggle);
  }
  scoreText = gameObject()->GetComponentInChildren<engine::UI::Text>();
  if (scoreText) {
    if (auto font = Rindle::Manager::DownLoadManager::Instance()->Load<engine::FontAsset>(ScoreFont))
      scoreText->SetFont(font);
    else
      engine::Log::Error(std::string("AnimationPanel: the font ") + ScoreFont + " is missing; the score keeps its face");
  }
  if (happinessSpr.empty() || unhappinessSpr.empty())
    engine::Log::Error("AnimationPanel: a face list is empty; the face will not change for it");
}

void AnimationPanel::Win() {
  auto* sound = Rindle::Manager::SoundManager::Instance();
  sound->Play("1篮球投中");
  sound->Play("2进球欢呼");
  ++wins;
  // Each result resets the opposite streak, so PlayAnimation can tell from wins alone which face
  // list applies.
  fails = 0;
  ++count;
  PlayAnimation();
}

void AnimationPanel::Fail() {
  wins = 0;
  ++fails;
  PlayAnimation();
  auto* sound = Rindle::Manager::SoundManager::Instance();
  sound->Play("3没投中");
  sound->Play("4球没进");
}

void AnimationPanel::PlayAnimation() {
  const bool happy = wins > 0;
  const auto& faces = happy ? happinessSpr : unhappinessSpr;
  if (animationImg && !faces.empty()) {
    const int n = static_cast<int>(faces.size());
    // The streak picks the face and stays on the last one when it outgrows the list: with three
    // faces, one win shows index 0 and five wins show index 2.
    const int i = std::clamp(happy ? std::min(wins, n) - 1 : std::min(fails - 1, n - 1), 0, n - 1);
    animationImg->SetSprite(faces[static_cast<std::size_t>(i)]);
  }
  // Marks are lit from the total, not the streak, so a miss leaves them on.
  for (std::size_t i = 0; i < toggles.size(); ++i)
    if (static_cast<int>(i) < count && toggles[i]) toggles[i]->SetIsOn(true);
  if (scoreText) {
    // A new score replaces a tween still running, so two cannot write the text in turn.
    engine::DOKill(scoreText.get());
    // Each basket is worth ten points, so a count of 3 shows "30".
    engine::DOText(scoreText.get(), std::to_string(count * 10), ScoreSeconds, true, engine::ScrambleMode::Numerals);
  }
  if (count == WinAt) {
    m_victory = true;
    auto leave = MiniGameFrame::IfAlive(this, [this] { WinExit(); });
    // When the victory effect can't be shown, the exit runs at once, so the player isn't left in a
    // finished game.
    if (!MiniGameFrame::ShowVictory(leave)) leave();
  }
}

void AnimationPanel::WinExit() {
  const auto& door = MiniGameFrame::DoorOf("Basketball");
  // A map run moves on to the next room and skips the sound unloading and the return to the game's
  // own room below.
  if (MiniGameFrame::IsMapRun()) {
    MiniGameFrame::NextRoom(door.scene);
    return;
  }
  MiniGameFrame::UnLoadSound(door);
  MiniGameFrame::LeaveTo(door.room);
}
