/*
 * Applies a view's stored settings to its object when it is created, and switches the object on
 * and off for showing and closing.
 */
#include "Scripts/View/BaseView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace Rindle::View {

void BaseView::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("needInit", needInit);
  v.Field("initScale", initScale);
  v.Field("initPos", initPos);
  v.Field("raycastTarget", raycastTarget);
}

void BaseView::OnCreated() {
  gameObject()->SetName(UIViewID());
  // Looked up before Init, which skips the placement or the raycast flag when the component is
  // missing.
  rectTransform = gameObject()->GetComponent<engine::RectTransform>();
  panel = gameObject()->GetComponent<engine::UI::Image>();
  if (needInit) Init();
  LoadAssets();
}

void BaseView::Init() {
  transform()->SetLocalScale(initScale);
  if (rectTransform) {
    rectTransform->SetAnchoredPosition(engine::Vector2(initPos.x, initPos.y));
    // Read after the anchored position is set, since that moves x and y; then z alone is replaced.
    engine::Vector3 p = rectTransform->localPosition();
    rectTransform->SetLocalPosition(engine::Vector3(p.x, p.y, initPos.z));
  }
  if (panel) panel->SetRaycastTarget(raycastTarget);
}

void BaseView::OnShow() { gameObject()->SetActive(true); }
void BaseView::OnClosed() { gameObject()->SetActive(false); }
void BaseView::Dispose() { engine::Object::Destroy(gameObject()); }
void BaseView::Reset() { gameObject()->SetName(UIViewID()); }

}  // namespace Rindle::View
