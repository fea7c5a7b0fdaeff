/*
 * Turns a click on the object's own button into opening the app's Android store page. The click
 * and the static OpenHighPraise both go through OpenAppStore with -2, the one value it acts on.
 */
#include "CPNS/HighPraiseBtn.h"

#include "CPNS/CPServices.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

void HighPraiseBtn::Start() {
  auto* button = gameObject()->GetComponent<engine::UI::Button>();
  if (!button) return;
  // The listener keeps a handle, not a raw this, so a click after the component is destroyed does
  // nothing.
  engine::Ref<HighPraiseBtn> self = this;
  button->onClick.AddListener([self] {
    if (self) self->HighPraiseBtnClick();
  });
}

void HighPraiseBtn::HighPraiseBtnClick() { OpenAppStore(-2); }

void HighPraiseBtn::OpenHighPraise() { OpenAppStore(-2); }

void HighPraiseBtn::OpenAppStore(int paltform) {
  if (paltform == -2) ::CPNS::CPServices::OpenURL(AndroidReviewLink());
}

std::string HighPraiseBtn::AndroidReviewLink() {
  return "market://details?id=" + engine::Platform::identifier() + "&showAllReviews=true";
}

std::string HighPraiseBtn::IOSReviewLink(int platformId) {
  return "https://apps.apple.com/app/id" + std::to_string(platformId) + "?action=write-review";
}
