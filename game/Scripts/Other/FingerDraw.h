#pragma once
// Chalk lines on a blackboard: one DrawLine per chalk-line board, with ten FingerDraw slots, one
// per finger id. Each finger listens on the touch manager's plain touch events; while it is
// active and inside the board's bounds it lays points into its current line, a LineRenderer
// child of the board made from the shared template "Prefabs/line". Leaving the board ends the
// line; coming back starts a new one. Every line of every board takes the next number of one
// shared sorting counter, so a new line lies above all earlier ones of the room.
//
// The board's colour ("dc", RRGGBBAA), width ("width") and on-state ("active") are written
// straight into the board's JSON object when they change and read back when the drawer is
// built, so a board draws at once on the next visit.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Core/BaseScript.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class LineRenderer;
class Material;
}  // namespace engine

namespace Rindle::Manager {
class SoundItem;
class TouchManager;
class VTouchInfo;
}  // namespace Rindle::Manager

namespace Rindle::Component {
class BaseComponent;
}

namespace Rindle::Other {

// Left empty: kept beside the finger drawer as its source has it.
class A {
 public:
  void AMethod() {}
  class B {};
};

class DrawLine : public BaseScript {
 public:
  class FingerDraw : public BaseScript {
   public:
    FingerDraw(Component::BaseComponent* cpt, engine::Bounds bounds, int fingerId);
    ~FingerDraw() override;

    bool IsActive() const { return m_isActive; }
    engine::Bounds bounds;
    int fingerId = 0;
    float lineWidth = 0.1f;
    int32_t pointindex = 0;
    bool needCreator = true;
    engine::Color color{0, 0, 0, 1};
    engine::Ref<Component::BaseComponent> cpt;
    engine::Ref<engine::LineRenderer> curLine;
    std::vector<engine::Ref<engine::GameObject>> lines;
    std::shared_ptr<Manager::SoundItem> sound;
    std::string choice;

    void TouchDown(Manager::VTouchInfo* info);
    void OnTouchMove(Manager::VTouchInfo* info);
    void OnTouchUp(Manager::VTouchInfo* info);
    void Created(engine::Vector3 touchPos);
    engine::Vector3 ScreemToWorld(engine::Vector3 touchPos) const;

    // Per-finger setters (the board goes through DrawLine's).
    void SetActive(bool val);
    void SetColor(engine::Color c) { color = c; }
    void SetWidth(float val) { lineWidth = val; }
    void SetOffset(engine::Vector3 offset) { m_offset = offset; }

    void OnDestroy() override;

   private:
    friend class DrawLine;
    bool m_isActive = true;
    engine::Vector3 m_offset{0, 0, 0};
    engine::Ref<Manager::TouchManager> m_touches;
  };

  static constexpr const char* LinePath = "Prefabs/line";
  static constexpr const char* MaterialPath = "Material/Pen2";
  static inline const char* HTML_COLORS[7] = {"#FF0000", "#FF7F00", "#FFFF00", "#00FF00",
                                              "#00FFFF", "#0000FF", "#8B00FF"};

  DrawLine(Component::BaseComponent* cpt, engine::Bounds bounds);
  ~DrawLine() override;

  std::vector<std::unique_ptr<FingerDraw>> fingers;
  // Shared by all boards: the line template and the pen material. The statics only see them
  // (a static owner would outlive the engine at exit); each drawer holds what it uses.
  static inline std::weak_ptr<engine::GameObject> line;
  static inline std::weak_ptr<engine::Material> material;
  std::shared_ptr<engine::GameObject> m_line;
  std::shared_ptr<engine::Material> m_material;
  // Sorting order of the next line, shared by all boards; back to 0 when a drawer is disposed.
  static inline int order = 0;
  engine::Ref<Component::BaseComponent> cpt;
  bool active = false;
  bool enableRandom = false;

  const std::string& Choice() const { return _choice; }
  void SetChoice(const std::string& value);

  void SetColor(engine::Color color);
  void SetWidth(float width);
  void SetActive(bool val);
  void RandomColor(Manager::VTouchInfo* info);

  void OnDestroy() override;

  // "RRGGBBAA" of a colour, channels rounded as the engine's 8-bit conversion does.
  static std::string ToRGBA(engine::Color c);
  // Readies `go` as a new stroke, for the chalk boards and the colouring board alike: its
  // LineRenderer (added when the template has none) drawn in its parent's space, `width` wide
  // in `color`, sorted at `order`, with both ends at `local` so that a tap alone leaves a dot.
  static engine::LineRenderer* StartStroke(engine::GameObject* go, float width,
                                           const std::shared_ptr<engine::Material>& material, engine::Color color,
                                           int order, engine::Vector3 local);

 private:
  std::string _choice;
  engine::Ref<Manager::TouchManager> m_touches;
};

}  // namespace Rindle::Other
