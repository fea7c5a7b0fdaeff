/*
 * Opens another app's store page from a tap and logs the tap. The object's own button and BtnClick
 * share Open and differ only in the prefix of the event name.
 */
#include "CPNS/RecItem2025.h"

#include "CPNS/CPServices.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

void RecItem2025::VisitFields(engine::FieldVisitor& v) {
  v.Field("appleId", appleId);
  v.Field("packageName", packageName);
  v.Field("eventName", eventName);
}

void RecItem2025::Start() {
  auto* button = gameObject()->GetComponent<engine::UI::Button>();
  if (!button) return;
  engine::Ref<RecItem2025> self = this;
  button->onClick.AddListener([self] {
    if (self) self->Open("弹窗");
  });
}

void RecItem2025::BtnClick() { Open("推荐"); }

void RecItem2025::Open(const char* prefix) {
  // An empty eventName skips only the logging; the store page still opens.
  if (!eventName.empty()) CPNS::CPServices::LogAnalytics(prefix + eventName + "点击次数");
  CPNS::CPServices::OpenInStore("market://details?id=" + packageName);
}
