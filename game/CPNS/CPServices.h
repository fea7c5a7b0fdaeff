#pragma once
// The platform services the cross-promotion views call: the store opener of the maker's
// utility plugin (NuboUtils), the platform's URL opener, the analytics logger (AnalyticsTool),
// the consent controller's privacy-options entry (UMPController) and the configuration record.
// Each call goes to the real service unless a hook replaces it (tests record calls that way).
// Main thread only.
//
// Every link these views open leaves the game, so it goes through the parents' gate first
// (the arithmetic question of ParentVerify, shown by the cross-promotion manager): a child
// who cannot answer never reaches a store or a web page. A link is opened only after a right
// answer; the back button, or no manager to show the gate, opens nothing.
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
  // Replaces the parents' gate: receives the callback to answer (true: open the link).
  static inline std::function<void(std::function<void(bool)>)> parentGate;

  // The two fields of the configuration record that the store links need.
  struct StoreConfig {
    int platformId = 0;          // the app's numeric id in the iOS store
    std::string storePlatform;  // "google", "ios", "huawei", "vivo" or "xiaomi"
  };
  // Replaces GameManager.Config; without it the record "Data/Config" is read at each call.
  static inline std::function<StoreConfig()> storeConfig;

  // Where the maker's privacy pages live (configuration; https only).
  static inline std::string privacyHost = "https://www.nubo-games.example";

  // Through the gate, to the store opener.
  static void OpenInStore(const std::string& link);
  // Through the gate, to the platform's URL opener.
  static void OpenURL(const std::string& url);
  // Runs `open` after a right answer at the parents' gate; never for a wrong one or the back
  // button.
  static void ThroughParentGate(std::function<void()> open);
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
