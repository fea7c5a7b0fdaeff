#pragma once
// A pen that the game's own flow does not build (the colouring board is used instead): round
// dabs painted straight into a copy of a board's picture wherever `brush` is dragged over the
// board; transparent parts of the picture and the `whiteSpace` columns at either edge stay
// unpainted. The pen colour is the paint bucket's ("美术室绘板新涂色"), kept in the
// preferences key "DrawingBoard" that the colouring board shares.
#include <memory>
#include <vector>

#include "Scripts/Core/BaseEvent.h"
#include "Scripts/Core/NuboTrackable.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/routine/Coroutine.h"

namespace engine {
class Collider;
class Sprite;
class SpriteRenderer;
class Texture2D;
class Transform;
}  // namespace engine

namespace Rindle::Manager {
class TouchManager;
class VTouchInfo;
}  // namespace Rindle::Manager

namespace Rindle::Other {

class DrawingBoard : public NuboTrackable {
 public:
  static constexpr const char* ColorEvent = "美术室绘板新涂色";
  static constexpr const char* PrefsKey = "DrawingBoard";

  DrawingBoard(engine::Transform* transform, engine::SpriteRenderer* drawable_sr, int penWidth, int whiteSpace);
  ~DrawingBoard() override;
  DrawingBoard(const DrawingBoard&) = delete;
  DrawingBoard& operator=(const DrawingBoard&) = delete;

  std::shared_ptr<engine::Texture2D> drawable_texture;
  std::shared_ptr<engine::Sprite> drawable_sprite;
  engine::Ref<engine::SpriteRenderer> drawable_sr;
  int penWidth = 0;
  std::vector<engine::Color32> allColors;
  std::vector<engine::Color32> cur_colors;
  engine::Color pen_Colour;
  bool isDraging = false;
  engine::Ref<engine::Transform> transform;
  engine::Vector2 previous_drag_position{0, 0};
  engine::Ref<engine::Collider> collider;
  engine::Vector2 pixel_pos{0, 0};
  int whiteSpace = 0;
  engine::Ref<engine::Transform> brush;
  engine::Vector3 touchPos{0, 0, 0};
  engine::Coroutine update;
  bool m_Distroy = false;

  void TouchMove(Manager::VTouchInfo* info);
  void ChangeColor(Core::BaseEvent& evt);
  std::shared_ptr<engine::Texture2D> GetTexture() const { return drawable_texture; }
  void Dispose();

  // One frame's painting step; the colouring at a world point.
  void Step();
  void ColourAt(engine::Vector3 world);

 private:
  engine::Coroutine Update();
  void Dab(engine::Vector2 centre);
  void Mark(int x, int y);
  engine::Ref<Manager::TouchManager> m_touches;
  bool m_applyPending = false;
};

}  // namespace Rindle::Other
