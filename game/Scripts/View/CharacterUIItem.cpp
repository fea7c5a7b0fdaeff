/*
 * Moves a character into a drawer slot or empties the slot, keeping `active` in step with the
 * visibility of the slot object. SetTransform has to come before Init and SetCharacter, since Init
 * returns early without a transform and SetActive then only logs.
 */
#include "Scripts/View/CharacterUIItem.h"

#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Core/NuboConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Rindle::View {

using Rindle::Component::Character::CharacterComponent;

void CharacterUIItem::Init() {
  engine::RectTransform* t = transform();
  if (!t) return;
  t->gameObject()->SetName("CharacterUIItem_" + std::to_string(order));
  showinfo = t->gameObject()->AddComponent<CharacterShowInfo>();
}

void CharacterUIItem::OnDestroy() {
  _character = nullptr;
  _tranform = nullptr;
  _graphic = nullptr;
}

void CharacterUIItem::SetTransform(engine::RectTransform* value) {
  _tranform = value;
  _graphic = value ? value->gameObject()->GetComponent<engine::UI::Graphic>() : nullptr;
  // Reapplies the stored flag, so a value set before the graphic was known takes effect now.
  SetRaycastTarget(_raycastTarget);
}

void CharacterUIItem::SetRaycastTarget(bool value) {
  _raycastTarget = value;
  if (engine::UI::Graphic* g = _graphic.get()) g->SetRaycastTarget(value);
}

void CharacterUIItem::SetCharacter(CharacterComponent* value) {
  if (value) {
    // Killed without completing, as a running scale tween would overwrite the 100 set below.
    value->_scaleTween.Kill(false);
    value->SetParent(nullptr);
    if (engine::RectTransform* t = transform()) value->transform()->SetParent(t);
    value->SetScale(100);
    if (!active) SetActive(true);
  } else {
    // The previous character is not reparented here, so one still under this slot is hidden with
    // it.
    SetActive(false);
  }
  _character = value;
  if (CharacterShowInfo* info = showinfo.get()) info->character = value;
}

void CharacterUIItem::SetActive(bool value) {
  engine::RectTransform* t = transform();
  if (!t) {
    NuboConsole::LogError("警告：CharacterUIItem.transform");
    return;
  }
  t->gameObject()->SetActive(value);
  active = value;
}

}  // namespace Rindle::View
