/*
 * Takes dropped objects onto a shelf whose rules come from its record. CanComeIn combines the
 * configured tests on kind, side, size and overlap; ComeIn parents the object, works out a target
 * in world space, converts it to local space and starts a tween there. GetData and SaveData carry
 * the settings both methods read, with enums stored as integers.
 */
#include "Scripts/Component/Container/CommonContainer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"

namespace Rindle::Component::Container {

using Model::RecordJson::ReadBool;
using Model::RecordJson::ReadFloat;
using Model::RecordJson::ReadInt;

void CommonContainer::Reset() {
  ContainerComponent::Reset();
  data->componetType = Model::ComponentType::CommonContainer;
}

bool CommonContainer::CanComeIn(BaseComponent* cpt) {
  if (!cpt || !cpt->data->use) return false;
  // With limitType set, an empty allowTypes refuses all objects; without it the list is not
  // consulted.
  bool kind = !limitType || Allows(cpt->data->componetType);
  bool fresh = !IsLastContainer(cpt) && state != ContainerState::Off;
  bool notParent = cpt != parent();
  // A JudgeDir other than Top, None included, measures from the range's bottom edge. The default
  // infinite dis puts no upper bound on the gap.
  bool vertical = JudgeDir == Direction::Top ? OnTop(cpt, dis) : OnBottom(cpt, dis);
  bool size = true;
  if (limitSize) {
    switch (limit) {
      case ContainsSituation::Y: size = Compare_Hight(cpt); break;
      case ContainsSituation::XY: size = Compare_Size(cpt); break;
      default: size = Compare_Width(cpt); break;
    }
  }
  // These tests ask for overlap, not full containment; None is treated like X.
  bool range;
  switch (containsSituation) {
    case ContainsSituation::Y: range = InRange_Y(cpt); break;
    case ContainsSituation::XY: range = InRange(cpt); break;
    default: range = InRange_X(cpt); break;
  }
  bool notSelf = cpt != this;
  return kind && fresh && notParent && vertical && size && range && notSelf;
}

void CommonContainer::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  // Parent first: the local position read below must already be relative to this shelf.
  DragDrop::SetParent(*cpt, this);
  engine::Bounds r = GetRange();
  float line = PlaceDir == Direction::Top ? r.max().y : r.min().y;
  float c = cpt->PlacePoint().y;
  float x;
  switch (fallX) {
    case FallX::Tune_up: {
      engine::Bounds item = ItemBox(cpt);
      x = cpt->transform()->position().x;
      float left = r.min().x - item.min().x;
      float right = r.max().x - item.max().x;
      // Moves the box fully inside: range 0 to 6 and a box from 5 to 7 around x 6 give right -1
      // and x 5. A box that sticks out on both sides is aligned with the left edge.
      if (left > 0) {
        x += left;
      } else if (right < 0) {
        x += right;
      }
      break;
    }
    case FallX::FallCenter: x = transform()->position().x; break;
    default: x = cpt->transform()->position().x; break;
  }
  engine::Vector3 target = transform()->InverseTransformPoint({x, line - c, 0});
  engine::Vector3 lp = cpt->transform()->localPosition();
  cpt->transform()->SetLocalPosition({lp.x, lp.y, 0});
  target.z = 0;
  engine::Tween move;
  if (bounce) {
    // Time grows with the square root of the drop, as in a free fall: 15 units take 1 second, 3.75
    // take half a second.
    float t = std::sqrt(std::fabs(lp.y - target.y) / FallSpeed);
    move = engine::DOLocalMove(cpt->transform(), target, t).SetEase(engine::Ease::OutBounce);
  } else {
    move = engine::DOLocalMove(cpt->transform(), target, SlideTime);
  }
  cpt->SetMoveTween(move);
  ContainerComponent::ComeIn(cpt);
}

void CommonContainer::SaveData() {
  ContainerComponent::SaveData();
  jObject["JudgeDir"] = static_cast<int>(JudgeDir);
  jObject["PlaceDir"] = static_cast<int>(PlaceDir);
  jObject["containsSituation"] = static_cast<int>(containsSituation);
  jObject["FallX"] = static_cast<int>(fallX);
  jObject["limitSize"] = limitSize;
  jObject["bounce"] = bounce;
  jObject["limitType"] = limitType;
  jObject["dis"] = Model::RecordJson::Float(dis);
  jObject["limit"] = static_cast<int>(limit);
  jObject["AllowTypes"] = KindsToJson(allowTypes);
  jObject["sortingDirection"] = static_cast<int>(sortingDirection);
  jObject["limitCount"] = limitCount;
}

void CommonContainer::GetData() {
  ContainerComponent::GetData();
  SetSortingOrder(data->sortingOrder);
  // These four fall back to fixed values when the key is absent, not to what the field held
  // before.
  JudgeDir = static_cast<Direction>(ReadInt(jObject, "JudgeDir", 0));
  limit = static_cast<ContainsSituation>(ReadInt(jObject, "limit", 0));
  sortingDirection = static_cast<Direction>(ReadInt(jObject, "sortingDirection", 0));
  limitCount = ReadInt(jObject, "limitCount", 2147483647);
  // Every save writes the keys below; a record without one keeps the field's default.
  PlaceDir = static_cast<Direction>(ReadInt(jObject, "PlaceDir", static_cast<int>(PlaceDir)));
  containsSituation =
      static_cast<ContainsSituation>(ReadInt(jObject, "containsSituation", static_cast<int>(containsSituation)));
  fallX = static_cast<FallX>(ReadInt(jObject, "FallX", static_cast<int>(fallX)));
  limitSize = ReadBool(jObject, "limitSize", limitSize);
  bounce = ReadBool(jObject, "bounce", bounce);
  limitType = ReadBool(jObject, "limitType", limitType);
  dis = ReadFloat(jObject, "dis", dis);
  if (jObject.contains("AllowTypes")) allowTypes = KindsFromJson(jObject["AllowTypes"]);
}

}  // namespace Rindle::Component::Container
