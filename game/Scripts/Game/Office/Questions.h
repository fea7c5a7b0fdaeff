#pragma once
// One answer board of the quiz. Finger 0 draws strokes inside the board's 2D box; one second
// after the finger is lifted (unless it comes down again meanwhile, so the two bars of a cross
// make one drawing) the drawing is classified by the point-cloud recogniser against the shipped
// templates ("GestureSet/10-stylus-MEDIUM/", tick classes contain "right"). A confident match
// (score above 0.75) that gives the board's answer counts as right and the board gets a new
// picture; the board is then cleared either way.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Manager/VTouch.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/gesture/PointCloud.h"
#include "engine/math/Math.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Coroutine.h"

namespace Rindle::Game {

class OfficeGameContrl;

class Questions : public engine::Behaviour {
 public:
  std::shared_ptr<engine::GameObject> gestureOnScreenPrefab;
  int platform = 0;
  engine::Rect drawArea;
  std::vector<engine::Gesture> trainingSet;
  std::vector<engine::GesturePoint> points;
  std::vector<engine::Ref<engine::LineRenderer>> gestureLinesRenderer;
  engine::Vector3 virtualKeyPosition;
  engine::Vector3 startKeyPosition;
  engine::Ref<engine::LineRenderer> currentGestureLineRenderer;
  engine::Ref<engine::BoxCollider2D> box;
  bool recognized = true;
  int strokeId = -1;
  int vertexCount = 0;
  bool right_answer = false;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  bool answer = false;
  engine::Coroutine timer;
  engine::Ref<OfficeGameContrl> officeCtrl;
  int index = 0;
  bool isLeft = false;

  static constexpr const char* TemplateFolder = "GestureSet/10-stylus-MEDIUM/";
  static constexpr float AcceptScore = 0.75f;
  // Most points one drawing keeps; a finger held down for minutes adds no more.
  static constexpr std::size_t MaxPoints = 4096;

  void TouchDown(Manager::VTouchInfo* info);
  void TouchDrag(Manager::VTouchInfo* info);
  void TouchUp(Manager::VTouchInfo* info);
  engine::Coroutine Timer();
  void Finish();

  // Every template of the folder, read as gestures; unreadable ones are logged and skipped.
  static std::vector<engine::Gesture> LoadTrainingSet(const std::string& folder = TemplateFolder);
  // The answer a recogniser result gives: nullopt when it is not confident (logged), else true
  // for a tick (class name containing "right").
  static std::optional<bool> AnswerOf(const engine::GestureResult& result);

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool Inside(engine::Vector3 world) const;
  engine::Vector3 WorldPoint(engine::Vector3 screen) const;
};

}  // namespace Rindle::Game
