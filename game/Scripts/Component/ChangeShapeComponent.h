#pragma once
// An object that shows another of its pictures each time it is dropped: sprite 0 until the
// first drop, then sprites 1 .. n-1 in turn. With `offAutoChange` the picture stays while the
// index still advances (the paint bucket sets it through ChangeShape).
//
// Record keys beside the base ones: "i" (the index shown), "off".
#include <memory>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"

namespace engine {
class Sprite;
}

namespace Rindle::Component {

class ChangeShapeComponent : public BaseComponent, public IDragKind {
 public:
  int32_t index = 0;
  bool offAutoChange = false;

  void Init() override;
  void Sorting() override;
  void SaveData() override;
  void GetData() override;
  void TouchDown() override;

  // Shows sprite `index`; an index the pictures do not have is logged and ignored.
  void ChangeShape(int32_t index);
  void ChangeShape(std::shared_ptr<engine::Sprite> sprite);
  // The index after a drop, for `count` pictures: 1 .. count-1 in turn; unchanged (logged)
  // without pictures to cycle through.
  static int32_t NextIndex(int32_t index, size_t count);
};

}  // namespace Rindle::Component
