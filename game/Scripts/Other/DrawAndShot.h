#pragma once
// The colouring board's stroke drawer and screen capture. Strokes are LineRenderer children of
// the picture panel, drawn from the brush's own touch events (so only while the brush is held
// and dragged) wherever the finger lies inside the panel's rectangle; they sit below the line
// art (order 3000). ScreenShot reads the panel's screen rectangle at the end of the frame into
// `colorintTex`, the picture a frame later takes.
//
// The stroke colour comes from the paint bucket through "美术室绘板新涂色" and is kept in the
// preferences key "DrawingBoard" ("#RRGGBBAA"); a bucket without colour switches to a random
// rainbow colour at every brush touch-down.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Core/BaseEvent.h"
#include "Scripts/Core/BaseScript.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/routine/Coroutine.h"

namespace engine {
class GameObject;
class LineRenderer;
class Material;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Rindle::Manager {
class SoundItem;
class VTouchInfo;
}  // namespace Rindle::Manager

namespace Rindle::Component {
class BaseComponent;
}

namespace Rindle::Other {

class DrawAndShot : public BaseScript {
 public:
  static constexpr const char* ColorEvent = "美术室绘板新涂色";
  static constexpr const char* PrefsKey = "DrawingBoard";
  static constexpr const char* DefaultColor = "#25A8D3";

  DrawAndShot(engine::Transform* transform, float lineWidth, engine::SpriteRenderer* sr);
  ~DrawAndShot() override;

  engine::Ref<engine::Transform> transform;
  float lineWidth = 0.5f;
  engine::Bounds bounds;
  engine::Rect rect;
  engine::Ref<Component::BaseComponent> target;
  engine::Color color;
  std::shared_ptr<engine::Material> material;
  bool cantCreator = false;
  engine::Ref<engine::LineRenderer> curLine;
  int32_t pointindex = 0;
  std::shared_ptr<engine::GameObject> line;
  std::vector<engine::Ref<engine::GameObject>> lines;
  int32_t lineorder = 0;
  std::shared_ptr<engine::Texture2D> colorintTex;
  engine::Ref<engine::SpriteRenderer> Sr;
  engine::RectInt drawRect;
  std::shared_ptr<Manager::SoundItem> sound;
  bool randomColor = false;

  void SetColor(Core::BaseEvent& evt);
  void SetColor(engine::Color c) { color = c; }
  void SetTexture(engine::SpriteRenderer* sr);
  void SetTarget(Component::BaseComponent* newTarget);
  void SetOffset(engine::Vector3 offset) { m_offset = offset; }
  std::shared_ptr<engine::Texture2D> GetTexture() const { return colorintTex; }

  void TouchDown(Manager::VTouchInfo* info);
  void TouchMove(Manager::VTouchInfo* info);
  void TouchUp(Manager::VTouchInfo* info);
  void Created(engine::Vector3 touchPos);
  engine::Vector3 ScreemToWorld(engine::Vector3 touchPos) const;
  engine::Vector2 WorldToScreen(engine::Vector3 worldPos) const;

  void ScreenShot();
  // Reads the panel's screen rectangle now (the routine calls it at the end of the frame).
  void Capture();
  void Clean();

  void OnDestroy() override;

 private:
  engine::Coroutine IEScreenShot();
  void Unhook();
  engine::Vector3 m_offset{0, 0, 0};
  bool m_bound = false;
};

}  // namespace Rindle::Other
