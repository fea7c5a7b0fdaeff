#pragma once
// The drawn-answer quiz (scene "Office"): two boards ("Question1" and "Question2") each show a
// picture; the child answers by drawing a tick or a cross on a board (Questions). A right answer
// gives the board a picture that neither board shows; at the tenth right answer the flower "hua1"
// flies in, the victory effect plays and the game leaves (through the next-room panel at once on
// a map run, else through Back once the effect has stopped). Only the first win leaves; later
// right answers repeat the flower and the effect. The pen "pen" follows the pointer.
//
// Pictures: "Atlas/Office/Y_bangong_3".."12" (picture i is "Y_bangong_" + (i + 3)); play starts
// on the global event <scene name> + "init.complete", raised when all ten have arrived. When a
// picture cannot come the loading panel is ended anyway (logged), so that Back leads out.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Core/EventObjectHandler.h"
#include "Scripts/Game/Office/QuestionAssest.h"
#include "Scripts/Game/Office/Questions.h"
#include "Scripts/Manager/EffectManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Rindle::Game {

class OfficeGameContrl : public engine::Behaviour {
 public:
  std::vector<engine::Ref<Questions>> questions;
  std::vector<char> answers{false, true, false, true, true, false, false, true, true, false};
  std::vector<QuestionAssest> sprites;
  engine::Ref<engine::Transform> pen;
  int trueNum = 0;
  std::shared_ptr<Core::EventObjectHandler> handler;
  Manager::EffectManager::Info info;
  engine::Ref<engine::Transform> flower;

  static constexpr const char* SceneName = "Office";
  static constexpr int PictureCount = 10;
  static constexpr int WinAt = 10;

  void LoadAsset();
  void RandomQuestion(Questions* question);
  int GetIndex();
  void CorrectAnswer();
  void BackScene();
  // The start event's name: the active scene's name + "init.complete".
  static std::string StartEventName();
  bool HasWon() const { return m_won; }

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnStartEvent();
  int m_answered = 0;
  bool m_won = false;
  std::string m_startEvent;
};

}  // namespace Rindle::Game
