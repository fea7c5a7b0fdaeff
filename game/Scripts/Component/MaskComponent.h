#pragma once
// An object that cuts out a rectangle of what is drawn behind it. In ShowMask2D the cut-out is a
// sprite mask the size of the object's box collider, at its centre.
//
// Record keys beside the base ones: "m" (the model), "cx", "cy", "cz" (the box's centre), "sx",
// "sy", "sz" (its size).
#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"

namespace engine {
class BoxCollider;
}

namespace Rindle::Component {

class MaskComponent : public BaseComponent, public IDragKind {
 public:
  enum class MaskModel : int32_t { Display = 0, Maskall = 1, ShowMask2D = 2 };
  MaskModel model = MaskModel::Display;

  // The object's own box collider.
  engine::BoxCollider* BoxCollider();
  engine::Vector3 Center();
  void SetCenter(engine::Vector3 value);
  engine::Vector3 Size();
  void SetSize(engine::Vector3 value);

  void Init() override;
  void SaveData() override;
  void GetData() override;

  static constexpr const char* SQUARE = "Texture2D/Square";
};

}  // namespace Rindle::Component
