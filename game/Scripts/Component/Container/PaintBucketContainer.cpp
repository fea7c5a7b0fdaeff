/*
 * Places a dropped brush at the bucket's point and hands it a colour. CanComeIn tests the name and
 * position, then ComeIn parents the brush, settles the shape number, raises the colour event and
 * changes the brush's shape before the base class records the arrival. The colour list comes
 * through VisitFields, while the bucket's own number comes from its record.
 */
#include "Scripts/Component/Container/PaintBucketContainer.h"

#include <any>

#include "Scripts/Component/ChangeShapeComponent.h"
#include "Scripts/Core/Const/EventConst.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"

namespace Rindle::Component::Container {

int32_t PaintBucketContainer::curIndex = 3;

void PaintBucketContainer::VisitFields(engine::FieldVisitor& v) {
  ContainerComponent::VisitFields(v);
  v.Field("colors", colors);
}

void PaintBucketContainer::Init() {
  ContainerComponent::Init();
  point = engine::Ref<engine::Transform>(transform()->Find("point"));
  // The number is static, so initialising one bucket resets it for all of them.
  curIndex = 3;
}

bool PaintBucketContainer::CanComeIn(BaseComponent* cpt) {
  return cpt && cpt->data->name.find(BrushName) != std::string::npos && InRange(cpt) && OnBottom(cpt);
}

void PaintBucketContainer::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  DragDrop::SetParent(*cpt, this);
  cpt->SetLocalPosition(point ? point->localPosition() : engine::Vector3{0, 0, 0});
  std::any payload;
  // With three colours, colorIndex 1 sends colors[1] and shape 1; colorIndex 3 or -1 leaves the
  // payload empty and draws a number instead.
  if (colorIndex >= 0 && static_cast<size_t>(colorIndex) < colors.size()) {
    curIndex = colorIndex;
    payload = colors[static_cast<size_t>(colorIndex)];
  } else {
    curIndex = colors.empty() ? 0 : engine::Random::Range(0, static_cast<int>(colors.size()));
  }
  Core::BaseEvent e(Event::EventConst::ART_DRAWING_CHIOC_COLOR, payload);
  Core::GlobalEventSystem::Invoke(e);
  if (auto* brush = dynamic_cast<ChangeShapeComponent*>(cpt)) brush->ChangeShape(curIndex);
  ContainerComponent::ComeIn(cpt);
}

void PaintBucketContainer::SaveData() {
  ContainerComponent::SaveData();
  jObject["colorIndex"] = colorIndex;
}

void PaintBucketContainer::GetData() {
  ContainerComponent::GetData();
  colorIndex = Model::RecordJson::ReadInt(jObject, "colorIndex", 0);
}

}  // namespace Rindle::Component::Container
