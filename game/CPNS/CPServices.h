#pragma once
// The platform services the cross-promotion views call: the store opener of the maker's
// utility plugin (NuboUtils), the analytics logger (AnalyticsTool), the consent controller's
// privacy-options entry (UMPController) and the configuration record. Each call goes to the
// real service unless a hook replaces it (tests record calls that way). Main thread only.
#include <functional>
#include <string>

namespace CPNS {

class CPServices {
 public:
  // Replaces NuboUtils.OpenInStore.
  static inline std::function<void(const std::string&)> openInStore;
  // Replaces AnalyticsTool.LogEvent.
  static inline std::function<void(const std::string&)> logAnalytics;
  // Replaces UMPController.Instance.privacyOptionRequired.
  static inline std::function<bool()> privacyOptionRequired;
  // Replaces UMPController.Instance.ShowPrivacyOptionsForm.
  static inline std::function<void()> showPrivacyOptionsForm;

  // The two fields of the configuration record that the store links need.
  struct StoreConfig {
    int platformId = 0;          // the app's numeric id in the iOS store
    std::string storePlatform;  // "google", "ios", "huawei", "vivo" or "xiaomi"
  };
  // Replaces GameManager.Config; without it the record "Data/Config" is read at each call.
  static inline std::function<StoreConfig()> storeConfig;

  // Where the maker's privacy pages live (configuration; https only).
  static inline std::string privacyHost = "https://www.nubo-games.example";

  static void OpenInStore(const std::string& link);
  // Opens a link that came from the promotion server through OpenInStore, but only when its
  // scheme is https or the store's (CPNSData::IsOpenableLink); false, and nothing opened,
  // otherwise.
  static bool OpenPromoLink(const std::string& link);
  static StoreConfig GetStoreConfig();
  static void LogAnalytics(const std::string& name);
  static bool PrivacyOptionRequired();
  static void ShowPrivacyOptionsForm();
  // A text escaped for use in a URI: letters, digits and "-._~" stay, every other byte is
  // written as %XX (a space becomes "%20").
  static std::string EscapeDataString(const std::string& text);

  // Back to the defaults.
  static void Reset();
};

}  // namespace CPNS
