/*
 * Shows a value from 0 to 1 as the fill of one image and, for types that use it, as the position
 * of a head image. ChangeType finds the images and measures the bar, and ChangeValue draws from
 * those results, so Init runs them in that order. SetValue only redraws, so a resized bar needs
 * ChangeType again.
 */
#include "Scripts/View/UIProgressBar.h"

#include "Scripts/Core/NuboConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace Rindle::View {

void UIProgressBar::VisitFields(engine::FieldVisitor& v) {
  NuboUIBehaviour::VisitFields(v);
  v.Field("bar", bar);
  v.Field("head", head);
  v.Field("progressBarType", progressBarType);
  v.Field("_value", _value);
}

engine::UI::Image* UIProgressBar::ChildImage(const char* name) {
  engine::Transform* t = engine::Behaviour::transform()->Find(name);
  return t ? t->gameObject()->GetComponent<engine::UI::Image>() : nullptr;
}

void UIProgressBar::SetValue(float value) {
  // Out-of-range input is clamped, so 1.5 is stored as 1.
  _value = engine::Mathf::Clamp01(value);
  ChangeValue();
}

void UIProgressBar::Init() {
  NuboUIBehaviour::Init();
  ChangeType();
  ChangeValue();
}

void UIProgressBar::ChangeType() {
  if (!bar) bar = ChildImage("bar");
  if (bar) {
    bar->SetType(engine::UI::Image::Type::Filled);
    if (auto* rt = bar->gameObject()->GetComponent<engine::RectTransform>()) {
      engine::Vector2 pos = rt->anchoredPosition();
      engine::Vector2 pivot = rt->pivot();
      engine::Rect r = rt->rect();
      // The bar's corners in anchored coordinates. A 200 by 20 bar at (0, 0) with its pivot at the
      // centre gives min (-100, -10) and max (100, 10).
      min = engine::Vector2(pos.x - pivot.x * r.width, pos.y - pivot.y * r.height);
      max = engine::Vector2(pos.x + (1 - pivot.x) * r.width, pos.y + (1 - pivot.y) * r.height);
    }
    // Types up to 4 share their numbers with the image fill methods; higher ones leave the fill
    // method as it is.
    if (static_cast<int>(progressBarType) <= 4)
      bar->SetFillMethod(static_cast<engine::UI::Image::FillMethod>(progressBarType));
  }
  if (IfUseHead()) head = ChildImage("head");
}

void UIProgressBar::ChangeValue() {
  if (bar) {
    bar->SetFillAmount(_value);
    NuboConsole::Log(bar->fillAmount());
  }
  if (IfUseHead() && head) {
    // Places the head along the bar's top edge: between -100 and 100, a value of 0.25 puts it at x
    // -50.
    if (auto* rt = head->gameObject()->GetComponent<engine::RectTransform>())
      rt->SetAnchoredPosition(engine::Vector2(min.x + (max.x - min.x) * _value, max.y));
  }
}

void UIProgressBar::Reset() {
  gameObject()->SetName("UIProgressBar");
  // Looks for existing children first, so only missing images are created below.
  ChangeType();
  engine::Transform* self = engine::Behaviour::transform();
  if (!bar) {
    engine::GameObject* go = engine::GameObject::CreateUI("bar", self);
    go->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
    bar = go->AddComponent<engine::UI::Image>();
  }
  if (IfUseHead() && !head) {
    engine::GameObject* go = engine::GameObject::CreateUI("head", self);
    go->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
    head = go->AddComponent<engine::UI::Image>();
  }
}

}  // namespace Rindle::View
