/*
 * Runs a small menu that folds out from a gear button. Start wires the buttons to their handlers
 * and turns the menu to its loaded direction. The menu object's active flag is the record of
 * whether it is open: the gear's click flips it, and Update clears it on a press that hits neither
 * the menu nor the gear. The other entries leave the menu as it is.
 */
#include "CPNS/SettingUI.h"

#include <cmath>

#include "CPNS/CPNSData.h"
#include "CPNS/CPServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

namespace CPNS {

namespace {

float ZRotation(SettingUI::ExpandDirection direction) {
  switch (direction) {
    case SettingUI::ExpandDirection::Up: return 180.0f;
    case SettingUI::ExpandDirection::Down: return 0.0f;
    case SettingUI::ExpandDirection::Left: return -90.0f;
    case SettingUI::ExpandDirection::Right: return 90.0f;
  }
  return 0.0f;
}

// Brings an angle into the range from 0 up to but not including 360: -90 becomes 270. The last
// test catches a tiny negative angle, which rounds to exactly 360 once 360 is added.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

bool IsOrIsBelow(const engine::Transform* t, const engine::Transform* ancestor) {
  for (; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

}  // namespace

std::string SettingUI::PRIVACY() { return CPServices::privacyHost + PRIVACY_PATH; }

void SettingUI::VisitFields(engine::FieldVisitor& v) {
  // The enum passes through an int for the visitor; a number outside 0 to 3 leaves the former
  // direction in place.
  int direction = static_cast<int>(expandDirection);
  v.Field("expandDirection", direction);
  if (direction >= 0 && direction <= 3) expandDirection = static_cast<ExpandDirection>(direction);
  v.Field("btnSetting", btnSetting);
  v.Field("btnContact", btnContact);
  v.Field("btnPrivacy", btnPrivacy);
  v.Field("btnOption", btnOption);
  v.Field("menuObj", menuObj);
}

void SettingUI::Start() {
  engine::Log::Info(engine::Platform::productName());
  if (menuObj) vg = menuObj->gameObject()->GetComponent<engine::UI::VerticalLayoutGroup>();
  engine::Ref<SettingUI> self = this;
  auto bind = [&](engine::Ref<engine::UI::Button>& button, void (SettingUI::*handler)()) {
    if (!button) return;
    // The listener tests its Ref first, so a click that comes once this behaviour is gone does
    // nothing.
    button->onClick.AddListener([self, handler] {
      if (self) (self.get()->*handler)();
    });
  };
  bind(btnSetting, &SettingUI::OnSettingClick);
  bind(btnContact, &SettingUI::OnContactClick);
  bind(btnPrivacy, &SettingUI::OnPrivacyClick);
  bind(btnOption, &SettingUI::OnOptionClick);
  ChangeDirection(expandDirection);
}

void SettingUI::ChangeDirection(ExpandDirection direction) {
  expandDirection = direction;
  if (!menuObj) return;
  if (direction == ExpandDirection::Down) menuObj->SetLocalRotation(engine::Quaternion::identity());
  else menuObj->SetLocalEulerAngles({0, 0, ZRotation(direction)});
  UpdateChild();
}

void SettingUI::UpdateChild() {
  if (!menuObj) return;
  // Turns each child back by the menu's own angle so that it stays upright: for Left the menu is
  // at -90, read as 270, and a child at -270, the same as 90, cancels it.
  const float z = Wrap360(menuObj->localEulerAngles().z);
  for (int i = 0; i < menuObj->childCount(); ++i) menuObj->GetChild(i)->SetLocalEulerAngles({0, 0, -z});
}

bool SettingUI::MenuShown() const { return menuObj && menuObj->gameObject()->activeSelf(); }

void SettingUI::OnSettingClick() {
  CPNSData::LogEvent("设置按钮的点击次数");
  if (!menuObj) return;
  const bool opening = !MenuShown();
  // The consent entry is brought up to date just before the menu shows; folding the menu doesn't
  // ask again.
  if (opening && btnOption) btnOption->gameObject()->SetActive(CPServices::PrivacyOptionRequired());
  menuObj->gameObject()->SetActive(opening);
}

void SettingUI::OnContactClick() {
  CPNSData::LogEvent("联系我们按钮的点击次数");
  // The panel is made at the first tap, under this object's own parent, and the same one is shown
  // on later taps.
  if (!contactView) {
    auto tpl = engine::Resources::Load<engine::GameObject>("cp/forParents");
    if (!tpl) {
      engine::Log::Error("settings: no template cp/forParents");
      return;
    }
    contactView = engine::Object::Instantiate(tpl.get(), transform()->parent());
  }
  if (contactView) contactView->SetActive(true);
}

void SettingUI::OnPrivacyClick() {
  CPNSData::LogEvent("隐私政策按钮的点击次数");
  ::CPNS::CPServices::OpenURL(PRIVACY() + CPServices::EscapeDataString(engine::Platform::productName()));
}

void SettingUI::OnOptionClick() {
  CPNSData::LogEvent("隐私选项按钮的点击次数");
  CPServices::ShowPrivacyOptionsForm();
}

void SettingUI::Update() {
  if (!engine::Input::GetMouseButtonDown(0) || !MenuShown()) return;
  // The canvas stands for the interface ray-caster: without one above us the rule is off.
  if (!gameObject()->GetComponentInParent<engine::Canvas>(true)) return;
  const engine::Vector3 mouse = engine::Input::mousePosition();
  // Goes through the whole hit list, not just the topmost hit, so a menu entry lying under another
  // graphic still counts as inside. An empty list folds the menu.
  for (const auto& hit : engine::EventSystem::RaycastAll({mouse.x, mouse.y})) {
    if (!hit.gameObject) continue;
    const engine::Transform* t = hit.gameObject->transform();
    if (IsOrIsBelow(t, menuObj.get())) return;
    // A press on the gear keeps the menu so that the gear's click folds it: the gear toggles.
    if (btnSetting && IsOrIsBelow(t, btnSetting->transform())) return;
  }
  menuObj->gameObject()->SetActive(false);
}

}  // namespace CPNS
