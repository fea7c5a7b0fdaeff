/*
 * Passes calls to one shared client, made when first needed, and builds the ready-made prompts on
 * top of ShowAlert. A prompt picks its texts by system language, shows two buttons and acts on the
 * position that comes back. The jumps and the language test go straight to the platform and need
 * no client.
 */
#include "NuboFramework/NuboUtils.h"

#include <algorithm>
#include <cctype>

#include "NuboFramework/NuboUtilsClient.h"
#include "engine/platform/Platform.h"

namespace NuboFWK::Utils {

namespace {

// A function-local static is built at its first use, so it doesn't depend on the order in which
// other globals are initialised.
std::shared_ptr<INuboUtilsClient>& ClientSlot() {
  static std::shared_ptr<INuboUtilsClient> slot;
  return slot;
}

// Returns a reference to one of its arguments; the callers pass static records, which outlive the
// prompt.
const AlertData& Pick(const AlertData& zh, const AlertData& en) { return NuboUtils::LanguageIsChinese() ? zh : en; }

}  // namespace

INuboUtilsClient& NuboUtils::client() {
  auto& slot = ClientSlot();
  if (!slot) slot = std::make_shared<NuboUtilsClient>();
  return *slot;
}

void NuboUtils::SetClient(std::shared_ptr<INuboUtilsClient> c) { ClientSlot() = std::move(c); }

void NuboUtils::ShowLoading() { client().ShowLoading(); }
void NuboUtils::HideLoading() { client().HideLoading(); }
void NuboUtils::ShowAlert(const std::string& title, const std::string& message, const std::vector<std::string>& btns,
                          std::function<void(int)> callback) {
  client().ShowAlert(title, message, btns, std::move(callback));
}
void NuboUtils::ShowToast(const std::string& message, bool isLong) { client().ShowToast(message, isLong); }
void NuboUtils::GotoHuaweiMarket(const std::string& url) { client().GotoHuaweiMarket(url); }
void NuboUtils::SavePhoto(const std::string& imgUrl) { client().SavePhoto(imgUrl); }
void NuboUtils::OpenInStore(const std::string& link) { client().OpenStore(link); }

bool NuboUtils::LanguageIsChinese() {
  std::string name = engine::ToString(engine::Platform::systemLanguage());
  // The unsigned char parameter matters: tolower on a negative char value is undefined.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.find("chinese") != std::string::npos;
}

void NuboUtils::ShowRateAlert(std::function<void()> onClose) {
  const AlertData& data = Pick(rateUsZh, rateUsEn);
  // The buttons go in as {btnNo, btnYes}, so 0 is the refusal and 1 the consent. Swapping them
  // would turn "Remind Me Later" into the button that opens the store. On any index but 1 onClose
  // is not run.
  ShowAlert(data.title, data.message, {data.btnNo, data.btnYes}, [onClose = std::move(onClose)](int index) {
    if (index != 1) return;
    if (onClose) onClose();
    Jump2Rate();
  });
}

void NuboUtils::ShowUpdateHint() {
  const AlertData& data = Pick(newVersionZh, newVersionEn);
  ShowAlert(data.title, data.message, {data.btnNo, data.btnYes}, [](int index) {
    if (index == 1) Jump2Update();
  });
}

void NuboUtils::Jump2Rate() {
  engine::Platform::OpenURL("market://details?id=" + engine::Platform::identifier() + "&showAllReviews=true");
}

void NuboUtils::Jump2Update() { engine::Platform::OpenURL("market://details?id=" + engine::Platform::identifier()); }

}  // namespace NuboFWK::Utils
