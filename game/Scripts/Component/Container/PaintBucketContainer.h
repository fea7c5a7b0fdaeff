#pragma once
// A paint bucket of the art room: the brush ("美术室涂色刷子") dipped into it rests on its point,
// takes the bucket's colour (its shape of that number) and tells the room's drawing surfaces to
// paint with that colour ("美术室绘板新涂色" with the colour); a bucket whose colour number lies
// beyond its colours gives the brush a random shape and tells them to paint in random colours
// (the event without a colour).
#include <vector>

#include "Scripts/Component/Container/ContainerComponent.h"
#include "engine/math/Math.h"

namespace Rindle::Component::Container {

class PaintBucketContainer : public ContainerComponent {
 public:
  static constexpr const char* BrushName = "美术室涂色刷子";

  engine::Ref<engine::Transform> point;
  std::vector<engine::Color> colors;
  int32_t colorIndex = 0;
  // The brush's last shape, shared by every bucket.
  static int32_t curIndex;

  void Init() override;
  void SaveData() override;
  void GetData() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
  void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace Rindle::Component::Container
