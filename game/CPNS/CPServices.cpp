/*
 * Stands between the promotion views and the platform: each service function uses its hook when
 * one is set and the real service otherwise. Store and web links share one path, in which the
 * opening action is wrapped in a callback and run only when the parents' gate answers true. Links
 * from the promotion server pass a scheme check before they enter that path.
 */
#include "CPNS/CPServices.h"

#include "CPNS/CPManager.h"
#include "CPNS/CPNSData.h"
#include "NuboFramework/AnalyticsTool.h"
#include "NuboFramework/NuboUtils.h"
#include "VessaFMK/AdModule/UMPController.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

namespace CPNS {

void CPServices::ThroughParentGate(std::function<void()> open) {
  if (!open) return;
  // The action moves into the answer callback, which can be called after this function has
  // returned; the openers below therefore capture their link by value.
  auto answer = [open = std::move(open)](bool passed) {
    if (passed) open();
  };
  if (parentGate) return parentGate(std::move(answer));
  CPManager* manager = CPManager::Instance();
  if (!manager) {
    engine::Log::Warning("parents' gate: no cross-promotion manager to show it; the link stays closed");
    return;
  }
  manager->ShowParentVerify(std::move(answer));
}

void CPServices::OpenInStore(const std::string& link) {
  ThroughParentGate([link] {
    if (openInStore) openInStore(link);
    else NuboFWK::Utils::NuboUtils::OpenInStore(link);
  });
}

void CPServices::OpenURL(const std::string& url) {
  ThroughParentGate([url] { engine::Platform::OpenURL(url); });
}

void CPServices::LogAnalytics(const std::string& name) {
  if (logAnalytics) logAnalytics(name);
  else AnalyticsTool::LogEvent(name);
}

bool CPServices::OpenPromoLink(const std::string& link) {
  if (!CPNSData::IsOpenableLink(link)) {
    engine::Log::Warning("cross promotion: link not opened (not https or a store link)");
    return false;
  }
  // True means only that the link was handed to the gate; the store opens later, or not at all if
  // the answer is wrong.
  OpenInStore(link);
  return true;
}

CPServices::StoreConfig CPServices::GetStoreConfig() {
  if (storeConfig) return storeConfig();
  // Each field is taken only when present with the right type; otherwise it keeps its default, 0
  // or an empty text.
  StoreConfig out;
  auto record = engine::Resources::Load<engine::DataRecord>("Data/Config");
  if (!record || !record->json().is_object()) return out;
  const auto& json = record->json();
  if (auto it = json.find("platformId"); it != json.end() && it->is_number_integer()) out.platformId = it->get<int>();
  if (auto it = json.find("storePlatform"); it != json.end() && it->is_string()) out.storePlatform = it->get<std::string>();
  return out;
}

bool CPServices::PrivacyOptionRequired() {
  if (privacyOptionRequired) return privacyOptionRequired();
  return VessaFMK::AdModule::UMPController::Instance().PrivacyOptionRequired();
}

void CPServices::ShowPrivacyOptionsForm() {
  if (showPrivacyOptionsForm) showPrivacyOptionsForm();
  else VessaFMK::AdModule::UMPController::Instance().ShowPrivacyOptionsForm();
}

std::string CPServices::EscapeDataString(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Works byte by byte, so a UTF-8 "é" (C3 A9) becomes "%C3%A9". The unsigned type keeps bytes
  // from 0x80 up from turning into negative indexes into `hex`.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 0xF]);
    }
  }
  return out;
}

void CPServices::Reset() {
  openInStore = nullptr;
  logAnalytics = nullptr;
  privacyOptionRequired = nullptr;
  showPrivacyOptionsForm = nullptr;
  parentGate = nullptr;
  storeConfig = nullptr;
}

}  // namespace CPNS
