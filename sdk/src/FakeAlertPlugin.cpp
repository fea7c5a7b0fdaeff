#include "sdk/FakeAlertPlugin.h"

#include "engine/log/Log.h"
#include "sdk/Dialogs.h"

namespace sdk {

template <>
std::shared_ptr<IAlertPlugin> MakeDefault<IAlertPlugin>() {
  return std::make_shared<FakeAlertPlugin>();
}

FakeAlertPlugin::FakeAlertPlugin() : m_thread(std::make_shared<CallbackThread>("alert-plugin")) {}
FakeAlertPlugin::~FakeAlertPlugin() { m_thread->Stop(); }

void FakeAlertPlugin::ShowAlertView(const std::vector<std::string>& strings,
                                    std::shared_ptr<IAlertViewCallback> callback) {
  m_log.Record("showAlertView", {{"strings", strings}});
  if (strings.size() < 3) {
    // The platform dialog needs a title, a message and at least one button.
    engine::Log::Warning("alert plugin: dialog without buttons ignored");
    return;
  }
  DialogRequest request;
  request.source = "alert";
  request.title = strings[0];
  request.message = strings[1];
  // The platform dialog has three button slots; extra texts are not shown.
  for (std::size_t i = 2; i < strings.size() && i < 5; ++i) request.buttons.push_back(strings[i]);
  std::weak_ptr<FakeAlertPlugin> weak = weak_from_this();
  const bool owned = !weak.expired();
  Dialogs::Present(std::move(request), Dialogs::PostTo(m_thread), [this, weak, owned, callback](std::size_t button) {
    std::shared_ptr<FakeAlertPlugin> keep;  // alive while the answer runs
    if (owned && !(keep = weak.lock())) return;
    int index = AlertButtonIndex(button);
    m_log.Record("onButtonTapped", {{"index", index}}, true);
    if (callback) callback->OnButtonTapped(index);
  });
}

}  // namespace sdk
