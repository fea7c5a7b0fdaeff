#include "CPNS/RateUs.h"

#include "CPNS/CPServices.h"
#include "CPNS/HighPraiseBtn.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

void RateUs::Start() {
  const std::string language = engine::ToString(engine::Platform::systemLanguage());
  const char* hidden = language.find("Chinese") != std::string::npos ? "lang/en" : "lang/zh";
  if (auto* label = transform()->Find(hidden)) label->gameObject()->SetActive(false);

  auto* button = gameObject()->GetComponent<engine::UI::Button>();
  if (!button) return;
  engine::Ref<RateUs> self = this;
  button->onClick.AddListener([self] {
    if (!self) return;
    // Read at the click, not at set-up.
    const std::string url = self->GetURL(CPNS::CPServices::GetStoreConfig().storePlatform);
    // A store without a link opens nothing, so there is nothing to guard either.
    if (url.empty()) {
      engine::Log::Warning("rate us: no review link for this store platform");
      return;
    }
    ::CPNS::CPServices::OpenURL(url);
  });
}

std::string RateUs::GetURL(std::string platform) {
  if (platform == "google") return HighPraiseBtn::AndroidReviewLink();
  if (platform == "ios") return HighPraiseBtn::IOSReviewLink(CPNS::CPServices::GetStoreConfig().platformId);
  // "huawei", "vivo", "xiaomi" and anything else have no link.
  return "";
}
