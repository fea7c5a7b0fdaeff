#pragma once
// Facade over the maker's utility plugin: loading indicator, alerts with a close listener,
// toasts, the Huawei market link, store links and the ready-made rate and new-version
// prompts. Alert handlers run on the main thread (see AlertCloseListener). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace NuboFWK::Utils {

struct AlertData {
  std::string title;
  std::string message;
  std::string btnYes;
  std::string btnNo;
};

class INuboUtilsClient {
 public:
  virtual ~INuboUtilsClient() = default;
  virtual void ShowLoading() = 0;
  virtual void HideLoading() = 0;
  // callback gets the tapped button's position among btns (0 for the first).
  virtual void ShowAlert(const std::string& title, const std::string& message, const std::vector<std::string>& btns,
                         std::function<void(int)> callback) = 0;
  virtual void ShowToast(const std::string& message, bool isLong) = 0;
  virtual void GotoHuaweiMarket(const std::string& url) = 0;
  virtual void SavePhoto(const std::string& imgUrl) = 0;
  virtual void OpenStore(const std::string& link) = 0;
};

class NuboUtils {
 public:
  static inline const AlertData rateUsZh{
      "请给个好评吧", "有了大家的支持我们会更加努力的做出更多的精品游戏，动动小手给个好评吧，谢谢", "给好评",
      "稍后提醒"};
  static inline const AlertData rateUsEn{
      "Rate this game", "Rate this game please! We appreciate your comments as they means a lot to us!",
      "Rate it Now", "Remind Me Later"};
  static inline const AlertData newVersionZh{"新版本发布啦", "新功能，快去体验吧!", "去更新", "稍后"};
  static inline const AlertData newVersionEn{"New Version Available", "A new version is available.Please update now.",
                                             "Update", "Later"};

  // The client, made on first use (binding the plugin to the activity).
  static INuboUtilsClient& client();
  // Tests: replace the client (null: a fresh one at next use).
  static void SetClient(std::shared_ptr<INuboUtilsClient> client);

  static void ShowLoading();
  static void HideLoading();
  static void ShowAlert(const std::string& title, const std::string& message, const std::vector<std::string>& btns,
                        std::function<void(int)> callback);
  static void ShowToast(const std::string& message, bool isLong);
  static void GotoHuaweiMarket(const std::string& url);
  static void SavePhoto(const std::string& imgUrl);
  static void OpenInStore(const std::string& link);

  // Rate prompt in the system language; the affirmative button runs onClose, then Jump2Rate.
  static void ShowRateAlert(std::function<void()> onClose);
  // New-version prompt; the affirmative button runs Jump2Update.
  static void ShowUpdateHint();
  static void Jump2Rate();
  static void Jump2Update();

  // The Chinese records are chosen when the system language's name, lower-cased, contains
  // "chinese".
  static bool LanguageIsChinese();
};

}  // namespace NuboFWK::Utils
