/*
 * Keeps a rectangle in the object's box collider and, in ShowMask2D, builds a child sprite mask
 * from it. GetData restores model and box, Init reads them once to create the mask, and SaveData
 * writes the collider's present values. The record must be read before Init, since changing the
 * box later does not resize a mask already made.
 */
#include "Scripts/Component/MaskComponent.h"

#include "Scripts/Core/NuboConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Rindle::Component {

using Model::RecordJson::ReadFloat;

// The collider is looked up on first use and kept; while none is found, each call searches again.
// The getters then answer zero and the setters do nothing.
engine::BoxCollider* MaskComponent::BoxCollider() {
  if (!boxCollider) boxCollider = engine::Ref<engine::BoxCollider>(GetComponent<engine::BoxCollider>());
  return boxCollider.get();
}

engine::Vector3 MaskComponent::Center() {
  auto* box = BoxCollider();
  return box ? box->center() : engine::Vector3{0, 0, 0};
}

void MaskComponent::SetCenter(engine::Vector3 value) {
  if (auto* box = BoxCollider()) box->SetCenter(value);
}

engine::Vector3 MaskComponent::Size() {
  auto* box = BoxCollider();
  return box ? box->size() : engine::Vector3{0, 0, 0};
}

void MaskComponent::SetSize(engine::Vector3 value) {
  if (auto* box = BoxCollider()) box->SetSize(value);
}

void MaskComponent::Init() {
  BaseComponent::Init();
  DragDrop::Install();
  if (model != MaskModel::ShowMask2D) return;
  engine::GameObject* go = engine::GameObject::Create("mask2d");
  // The false keeps the child's local values instead of its world placement, so the collider's
  // centre can serve directly as its local position.
  go->transform()->SetParent(transform(), false);
  const engine::Vector3 c = Center(), s = Size();
  go->transform()->SetLocalPosition(c);
  auto* mask = go->AddComponent<engine::SpriteMask>();
  auto square = engine::Resources::Load<engine::Sprite>(SQUARE);
  if (!square) NuboConsole::LogError(std::string(SQUARE) + " missing: the cut-out has no shape");
  mask->SetSprite(square);
  // The square picture is one unit across, so its scale is the cut-out's size.
  float unitW = 1, unitH = 1;
  if (square) {
    const engine::Vector3 b = square->bounds().size();
    // A width or height of zero keeps the divisor at 1, which avoids dividing by zero.
    if (b.x > 0) unitW = b.x;
    if (b.y > 0) unitH = b.y;
  }
  // For a box 3 by 2 and a square one unit across, the scale is 3 by 2; a square two units across
  // would give 1.5 by 1. A flat box gets depth scale 1, so the child is not collapsed.
  go->transform()->SetLocalScale({s.x / unitW, s.y / unitH, s.z == 0 ? 1 : s.z});
}

void MaskComponent::SaveData() {
  BaseComponent::SaveData();
  jObject["m"] = static_cast<int32_t>(model);
  const engine::Vector3 c = Center(), s = Size();
  jObject["cx"] = Model::RecordJson::Float(c.x);
  jObject["cy"] = Model::RecordJson::Float(c.y);
  jObject["cz"] = Model::RecordJson::Float(c.z);
  jObject["sx"] = Model::RecordJson::Float(s.x);
  jObject["sy"] = Model::RecordJson::Float(s.y);
  jObject["sz"] = Model::RecordJson::Float(s.z);
}

void MaskComponent::GetData() {
  BaseComponent::GetData();
  const int32_t m = Model::RecordJson::ReadInt(jObject, "m");
  // An unknown number is logged and becomes Display, which builds no mask.
  if (m < 0 || m > static_cast<int32_t>(MaskModel::ShowMask2D)) {
    NuboConsole::LogError(data->instanceId + ": unknown mask model " + std::to_string(m) + ", read as Display");
    model = MaskModel::Display;
  } else {
    model = static_cast<MaskModel>(m);
  }
  // A record without the box keeps the template's box (a zero box could not be touched).
  if (jObject.contains("sx")) SetSize({ReadFloat(jObject, "sx"), ReadFloat(jObject, "sy"), ReadFloat(jObject, "sz")});
  if (jObject.contains("cx")) SetCenter({ReadFloat(jObject, "cx"), ReadFloat(jObject, "cy"), ReadFloat(jObject, "cz")});
}

}  // namespace Rindle::Component
