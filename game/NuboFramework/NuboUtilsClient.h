#pragma once
// The utility plugin's client: binds the plugin to the running activity and forwards to it;
// store links go to the platform's URL opener.
#include <memory>

#include "NuboFramework/AlertCloseListener.h"
#include "NuboFramework/NuboUtils.h"

namespace NuboFWK::Utils {

class NuboUtilsClient : public INuboUtilsClient {
 public:
  NuboUtilsClient();

  void ShowLoading() override;
  void HideLoading() override;
  void ShowAlert(const std::string& title, const std::string& message, const std::vector<std::string>& btns,
                 std::function<void(int)> callback) override;
  void ShowToast(const std::string& message, bool isLong) override;
  void GotoHuaweiMarket(const std::string& url) override;
  void SavePhoto(const std::string&) override {}
  void OpenStore(const std::string& link) override;

  const std::shared_ptr<AlertCloseListener>& alertCloseListener() const { return m_alertCloseListener; }

 private:
  // The plugin keeps the listener until the alert closes.
  std::shared_ptr<AlertCloseListener> m_alertCloseListener;
};

}  // namespace NuboFWK::Utils
