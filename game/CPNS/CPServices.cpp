#include "CPNS/CPServices.h"

#include "engine/platform/Platform.h"

namespace CPNS {

void CPServices::OpenInStore(const std::string& link) {
  if (openInStore) openInStore(link);
  else engine::Platform::OpenURL(link);
}

void CPServices::LogAnalytics(const std::string& name) {
  if (logAnalytics) logAnalytics(name);
}

bool CPServices::PrivacyOptionRequired() { return privacyOptionRequired ? privacyOptionRequired() : false; }

void CPServices::ShowPrivacyOptionsForm() {
  if (showPrivacyOptionsForm) showPrivacyOptionsForm();
}

void CPServices::Reset() {
  openInStore = nullptr;
  logAnalytics = nullptr;
  privacyOptionRequired = nullptr;
  showPrivacyOptionsForm = nullptr;
}

}  // namespace CPNS
