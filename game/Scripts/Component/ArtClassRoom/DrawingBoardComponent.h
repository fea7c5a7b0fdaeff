#pragma once
// The art classroom's colouring board. It shows one of six line-art pictures on its child
// "Area" (the panel): "Area/fill" the picture's fill layer, "Area/line" its outlines (order
// 3000). The brush, announced by the room's set-up through "刷子赋值到画板涂色类", draws
// strokes under the outlines (DrawAndShot). Touching the board captures the panel's screen
// rectangle; a draggable board's panel follows the finger, and every touch-up on the board sends
// the picture out on "美术室涂完色的图片放到画框上" for the picture frames, while the panel
// slides home. The picture shown is kept in the record as "drawindex".
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"
#include "Scripts/Core/BaseEvent.h"

namespace engine {
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Rindle::Other {
class DrawAndShot;
}

namespace Rindle::Component {

class DrawingBoardComponent : public BaseComponent, public IDragKind {
 public:
  class PictureInfo {
   public:
    engine::Ref<engine::Transform> transform;
    std::shared_ptr<engine::Sprite> fill;
    std::shared_ptr<engine::Sprite> line;
    std::string linePath;
  };

  static constexpr const char* BrushEvent = "刷子赋值到画板涂色类";
  static constexpr const char* PictureEvent = "美术室涂完色的图片放到画框上";
  static constexpr const char* PicturePrefix = "Texture2D/Meishu_w1_";

  DrawingBoardComponent();
  ~DrawingBoardComponent() override;

  std::shared_ptr<engine::Sprite> line;
  std::shared_ptr<engine::Sprite> fill;
  engine::Ref<engine::SpriteRenderer> lineSR;
  engine::Ref<engine::SpriteRenderer> fillSR;
  std::vector<std::shared_ptr<engine::Sprite>> lines;
  std::vector<std::shared_ptr<engine::Sprite>> fills;
  int32_t index = 0;
  engine::Ref<engine::Transform> areaPanel;
  engine::Ref<BaseComponent> brush;
  std::unique_ptr<Other::DrawAndShot> drawshot;

  void Init() override;
  // Overrides both bases' step; it ends in the base step of the drag cycle.
  void Dispose(bool des) override;
  void SaveData() override;
  void GetData() override;
  void LoadAssets() override;
  void AddEvent();
  void RemoveEvent();

  void Changed();
  void Next();
  void ChoiceBrush(Core::BaseEvent& evt);
  // "Texture2D/Meishu_w1_" + (2 * index + 9).
  std::string LinePath() const;

  // Touch chain.
  void TouchDown_Check(Manager::VTouchInfo* info) override;
  void TouchMove_Check(Manager::VTouchInfo* info) override;
  void TouchDown() override;
  void TouchUp() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Unbind();
  bool m_bound = false;
};

}  // namespace Rindle::Component
