/*
 * Turns finger strokes on a board into a yes or no answer and compares it with the one the
 * controller set. TouchDown opens a stroke, TouchDrag adds points to both the recogniser's list
 * and the visible line, and TouchUp starts a one-second timer that ends in Finish. Finish
 * classifies the collected points, reports a right answer to the controller, and then empties the
 * stroke state for the next drawing. Every board listens to the same touch events, so the box test
 * decides whose drawing a stroke belongs to.
 */
#include "Scripts/Game/Office/Questions.h"

#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Game/Office/OfficeGameContrl.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"

namespace Rindle::Game {

using ToolsByTovik::IEnumeratorCenter;

void Questions::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("gestureOnScreenPrefab", gestureOnScreenPrefab);
  v.Field("isLeft", isLeft);
}

std::vector<engine::Gesture> Questions::LoadTrainingSet(const std::string& folder) {
  std::vector<engine::Gesture> set;
  for (const auto& text : engine::Resources::LoadAll<engine::TextAsset>(folder)) {
    if (auto g = engine::GestureIO::ReadGestureFromXML(text->text(), text->name())) set.push_back(std::move(*g));
  }
  if (set.empty()) engine::Log::Error("Questions: no gesture templates in " + folder);
  return set;
}

std::optional<bool> Questions::AnswerOf(const engine::GestureResult& result) {
  // A score of exactly 0.75 is refused, and so is a NaN, because the test is a negated
  // greater-than.
  if (!(result.Score > AcceptScore)) {
    engine::Log::Error("你确定你不是乱改的？");
    return std::nullopt;
  }
  // Any accepted class without "right" in its name counts as a cross.
  return result.GestureClass.find("right") != std::string::npos;
}

void Questions::Start() {
  platform = static_cast<int>(engine::Platform::platform());
  box = gameObject()->GetComponent<engine::BoxCollider2D>();
  trainingSet = LoadTrainingSet();
  recognized = true;
  auto* touch = Manager::TouchManager::Instance();
  touch->onTouchDown->AddListener(NuboAction<Manager::VTouchInfo*>(this, &Questions::TouchDown));
  touch->onTouchMove->AddListener(NuboAction<Manager::VTouchInfo*>(this, &Questions::TouchDrag));
  touch->onTouchUp->AddListener(NuboAction<Manager::VTouchInfo*>(this, &Questions::TouchUp));
}

void Questions::OnDestroy() { IEnumeratorCenter::StopCoroutineTask(timer); }

engine::Vector3 Questions::WorldPoint(engine::Vector3 screen) const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return screen;
  // The z of 10 is the depth at which the screen point is projected. Without a main camera the
  // screen point is returned unchanged.
  return cam->ScreenToWorldPoint({screen.x, screen.y, 10.0f});
}

// Edges count as inside and z is ignored. A board without a box accepts no strokes.
bool Questions::Inside(engine::Vector3 world) const {
  if (!box) return false;
  const engine::Bounds b = box->bounds();
  return world.x >= b.min().x && world.x <= b.max().x && world.y >= b.min().y && world.y <= b.max().y;
}

void Questions::TouchDown(Manager::VTouchInfo* info) {
  if (!info || info->fingerId != 0 || !info->touch) return;
  // The timer stops before the box test, so a press outside this board also postpones its Finish;
  // the matching TouchUp starts the wait again.
  IEnumeratorCenter::StopCoroutineTask(timer);
  timer = engine::Coroutine();
  virtualKeyPosition = info->touch->position;
  const engine::Vector3 world = WorldPoint(virtualKeyPosition);
  if (!Inside(world)) return;
  recognized = false;
  // Starts from -1, so the bars of a cross get ids 0 and 1. The ids tell the recogniser that the
  // gap between them is not part of the drawing.
  ++strokeId;
  if (!gestureOnScreenPrefab) {
    engine::Log::Error("Questions: no stroke template");
    return;
  }
  engine::GameObject* go = engine::Object::Instantiate(gestureOnScreenPrefab.get(), transform()->position(),
                                                       transform()->rotation());
  auto* line = go->GetComponent<engine::LineRenderer>();
  if (!line) line = go->AddComponent<engine::LineRenderer>();
  const engine::Color c = isLeft ? engine::Color(1, 0, 0, 1) : engine::Color(0, 0, 1, 1);
  line->SetStartColor(c);
  line->SetEndColor(c);
  line->SetPositionCount(0);
  line->SetSortingOrder(4);
  gestureLinesRenderer.emplace_back(line);
  currentGestureLineRenderer = line;
  // Counts the vertices of the current line only, while points runs on across all strokes of the
  // drawing.
  vertexCount = 0;
}

void Questions::TouchDrag(Manager::VTouchInfo* info) {
  if (!info || info->fingerId != 0 || !info->touch) return;
  virtualKeyPosition = info->touch->position;
  const engine::Vector3 world = WorldPoint(virtualKeyPosition);
  // Moves outside the box are dropped without ending the stroke. The point limit covers the whole
  // drawing, not one stroke.
  if (!Inside(world) || !currentGestureLineRenderer || points.size() >= MaxPoints) return;
  // The recogniser gets screen coordinates with y flipped, while the visible line below uses the
  // unflipped world position.
  points.emplace_back(virtualKeyPosition.x, -virtualKeyPosition.y, strokeId);
  ++vertexCount;
  currentGestureLineRenderer->SetPositionCount(vertexCount);
  currentGestureLineRenderer->SetPosition(vertexCount - 1, world);
}

void Questions::TouchUp(Manager::VTouchInfo* info) {
  if (!info || info->fingerId != 0) return;
  IEnumeratorCenter::StopCoroutineTask(timer);
  timer = IEnumeratorCenter::StartCoroutineTask(Timer());
}

engine::Coroutine Questions::Timer() {
  // Taken before the wait, because the board may be destroyed during that second and this must not
  // be used afterwards.
  engine::Ref<Questions> self(this);
  co_await engine::WaitForSeconds{1.0f};
  if (self) self->Finish();
}

void Questions::Finish() {
  recognized = true;
  NuboConsole::Log(std::string(isLeft ? "left" : "right") + " board, " + std::to_string(points.size()) + " points");
  // A touch meant for the other board also leads here, with no points, and then skips straight to
  // the clearing.
  if (!points.empty()) {
    engine::Gesture candidate(points);
    engine::GestureResult result = engine::PointCloudRecognizer::Classify(candidate, trainingSet);
    if (std::optional<bool> a = AnswerOf(result)) {
      answer = *a;
      if (answer == right_answer) {
        if (officeCtrl) {
          // The win is counted before the new picture is dealt, since RandomQuestion overwrites
          // right_answer and index. A wrong or unsure answer leaves the picture in place.
          officeCtrl->CorrectAnswer();
          officeCtrl->RandomQuestion(this);
        }
        engine::Log::Info("答对了!" + std::to_string(result.Score));
      } else {
        engine::Log::Info("答错了!!!" + std::to_string(result.Score));
      }
    }
  }
  recognized = false;
  strokeId = -1;
  points.clear();
  vertexCount = 0;
  // Each stroke made its own line object, so all of them are destroyed here; a reference already
  // gone is skipped.
  for (auto& line : gestureLinesRenderer) {
    if (!line) continue;
    line->SetPositionCount(0);
    engine::Object::Destroy(line->gameObject());
  }
  gestureLinesRenderer.clear();
  currentGestureLineRenderer = nullptr;
}

}  // namespace Rindle::Game
