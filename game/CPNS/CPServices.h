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

  static void OpenInStore(const std::string& link);
  static void LogAnalytics(const std::string& name);
  static bool PrivacyOptionRequired();
  static void ShowPrivacyOptionsForm();
  // Back to the defaults.
  static void Reset();
};

}  // namespace CPNS
