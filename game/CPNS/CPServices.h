#pragma once
// The platform services the cross-promotion views call: the store opener of the maker's
// utility plugin, the analytics logger, and the consent controller's privacy-options entry.
// Each is a replaceable hook so that the views do not depend on how the plugin bridges are
// built; tests replace them to record calls. Main thread only.
#include <functional>
#include <string>

namespace CPNS {

class CPServices {
 public:
  // NuboUtils.OpenInStore; the default hands the link to the platform's URL opener.
  static inline std::function<void(const std::string&)> openInStore;
  // AnalyticsTool.LogEvent; the default does nothing.
  static inline std::function<void(const std::string&)> logAnalytics;
  // UMPController.Instance.privacyOptionRequired; the default answers false.
  static inline std::function<bool()> privacyOptionRequired;
  // UMPController.Instance.ShowPrivacyOptionsForm; the default does nothing.
  static inline std::function<void()> showPrivacyOptionsForm;

  // The two fields of the configuration record that the store links need.
  struct StoreConfig {
    int platformId = 0;          // the app's numeric id in the iOS store
    std::string storePlatform;  // "google", "ios", "huawei", "vivo" or "xiaomi"
  };
  // GameManager.Config; the default reads the record "Data/Config" at each call.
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
