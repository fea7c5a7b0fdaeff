#pragma once
// A finger drawer that the game's own flow does not build (the rooms use the blackboards, the
// spray painter and the colouring board instead); it works as written for whoever makes it.
// - Drawing lays line strokes over a drawing area while one finger that began on `target`
//   moves, and reports a paint stain ("美术室涂画产生污渍", the colour) every 0.8 s drawn inside;
//   "清除黑板" removes its strokes.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Core/BaseEvent.h"
#include "Scripts/Core/NuboTrackable.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "engine/routine/Coroutine.h"

namespace engine {
class Collider;
class GameObject;
class LineRenderer;
class Material;
class Sprite;
class SpriteRenderer;
class Texture2D;
class Transform;
}  // namespace engine

namespace Rindle::Manager {
class SoundItem;
class TouchManager;
class VTouchInfo;
}  // namespace Rindle::Manager

namespace Rindle::Other {

enum class DrawingType { PaintCup = 0, Brush = 1, Pen = 2, PaintBold = 3, Pen2 = 4 };
const char* DrawingTypeName(DrawingType type);

class Drawing : public NuboTrackable {
 public:
  static constexpr const char* CleanEvent = "清除黑板";
  static constexpr const char* StainEvent = "美术室涂画产生污渍";

  Drawing(engine::Transform* transform, DrawingType type, float lineWidth, engine::SpriteRenderer* drawArea);
  Drawing(engine::Transform* transform, float lineWidth, engine::SpriteRenderer* drawArea)
      : Drawing(transform, DrawingType::Pen, lineWidth, drawArea) {}
  ~Drawing() override;
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  engine::Ref<engine::Transform> transform;
  // Seen by every drawer, owned by those that use it (a static owner would outlive the engine).
  static inline std::weak_ptr<engine::GameObject> prefab;
  std::shared_ptr<engine::GameObject> m_prefab;
  DrawingType drawingType = DrawingType::Pen;
  std::shared_ptr<engine::Material> material;
  engine::Coroutine update;
  bool isdrawing = false;
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::LineRenderer> curLine;
  std::vector<engine::Ref<engine::GameObject>> lines;
  float lineWidth = 0.1f;
  int pointindex = 0;
  engine::Vector3 touchPos{0, 0, 0};
  engine::Color color{0, 0, 0, 1};
  static inline bool isload = false;
  engine::Bounds bounds;
  bool cantCreator = false;
  float m_Timer = 0;
  engine::Vector3 offset{0, 0, 0};
  static inline int lineorder = 0;
  engine::Ref<engine::SpriteRenderer> drawarea;
  bool randomColor = false;
  int touchId = -1;
  std::shared_ptr<Manager::SoundItem> sound;
  bool disposedValue = false;

  void TouchDown(Manager::VTouchInfo* info);
  void TouchMove(Manager::VTouchInfo* info);
  void TouchUp(Manager::VTouchInfo* info);
  void CleanUp();
  void CleanUp(Core::BaseEvent&) { CleanUp(); }
  void SetWidth(float width) { lineWidth = width; }
  void ChangeBounds();
  void Dispose();

  // One frame's drawing step (the routine runs it every frame).
  void Step(float deltaTime);

 private:
  engine::Coroutine Update();
  void Create(engine::Vector3 p);
  engine::Ref<Manager::TouchManager> m_touches;
};

}  // namespace Rindle::Other
