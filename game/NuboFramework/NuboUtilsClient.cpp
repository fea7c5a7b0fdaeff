/*
 * Holds one close listener for all its alerts and hands it to the plugin with each one; the other
 * calls are plain forwards.
 */
#include "NuboFramework/NuboUtilsClient.h"

#include "engine/platform/Platform.h"
#include "sdk/UtilsPlugin.h"

namespace NuboFWK::Utils {

// The activity is bound here, ahead of any other plugin call this client makes.
NuboUtilsClient::NuboUtilsClient() : m_alertCloseListener(std::make_shared<AlertCloseListener>()) {
  sdk::UtilsPlugin()->SetActivity();
}

void NuboUtilsClient::ShowLoading() { sdk::UtilsPlugin()->ShowLoading(); }

void NuboUtilsClient::HideLoading() { sdk::UtilsPlugin()->HideLoading(); }

void NuboUtilsClient::ShowAlert(const std::string& title, const std::string& message,
                                const std::vector<std::string>& btns, std::function<void(int)> callback) {
  // The handler is set before the alert is shown, because the close may arrive on another thread
  // as soon as it is up. The monoObject call then makes sure that a live behaviour exists to run
  // the queued answer.
  m_alertCloseListener->SetOnClosedCallback(std::move(callback));
  m_alertCloseListener->monoObject();
  sdk::UtilsPlugin()->ShowAlert(m_alertCloseListener, title, message, btns);
}

void NuboUtilsClient::ShowToast(const std::string& message, bool isLong) {
  sdk::UtilsPlugin()->ShowToast(message, isLong);
}

void NuboUtilsClient::GotoHuaweiMarket(const std::string& url) { sdk::UtilsPlugin()->GotoHuaweiMarket(url); }

void NuboUtilsClient::OpenStore(const std::string& link) { engine::Platform::OpenURL(link); }

}  // namespace NuboFWK::Utils
