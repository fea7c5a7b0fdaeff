/*
 * Forwards user-centre calls to the app-manager plugin and events to the analytics plugin, and
 * carries the parent-verified answer over to the main thread. ShowParentVerify stores the
 * callback, onParentVerified copies it into the shared slot, and the delegate's next Update takes
 * it out and runs it. The stored callback and the slot have a lock each, and the two are never
 * held together.
 */
#include "NuboPlugins/NuboUser/NuboUserClient.h"

#include "engine/core/GameObject.h"

namespace Vessa::UC {

// A second Put before the next Run replaces the first action, so only the later one runs.
void NuboUserClient::Slot::Put(std::function<void()> action) {
  std::lock_guard lock(mutex);
  callback = std::move(action);
  needAction = true;
}

void NuboUserClient::Slot::Run() {
  std::function<void()> action;
  {
    std::lock_guard lock(mutex);
    if (!needAction) return;
    needAction = false;
    action = std::move(callback);
    callback = nullptr;
  }
  // Run outside the lock: std::mutex is not recursive, so an action that led to another Put would
  // deadlock. The slot is already cleared, so such a new action waits for the next Update.
  if (action) action();
}

void NuboUserClient::Delegate::InvokeAction(std::function<void()> callback) {
  if (slot) slot->Put(std::move(callback));
}

void NuboUserClient::Delegate::Update() {
  if (slot) slot->Run();
}

std::shared_ptr<NuboUserClient> NuboUserClient::Create() {
  // The private constructor rules out make_shared, and a shared_ptr must own the object before
  // weak_from_this below gives a usable pointer.
  std::shared_ptr<NuboUserClient> client(new NuboUserClient());
  client->delegateObj();
  client->vessaAppManager = sdk::AppManagerPlugin();
  client->m_vessaID = client->vessaAppManager->GetVessaID();
  client->vessaAppManager->ChangeActivity(client->weak_from_this());
  client->vessaAnalytics = sdk::AppAnalyticsPlugin();
  client->vessaAnalytics->Start();
  return client;
}

NuboUserClient::Delegate* NuboUserClient::delegateObj() {
  if (Delegate* live = m_delegate.get()) return live;
  engine::GameObject* go = engine::GameObject::Create("nubouserdelegate");
  engine::Object::DontDestroyOnLoad(go);
  Delegate* d = go->AddComponent<Delegate>();
  // The slot belongs to the client, so an action still pending when the old delegate was destroyed
  // is run by the new one.
  d->slot = m_slot;
  m_delegate = d;
  return d;
}

void NuboUserClient::ShowUC() { vessaAppManager->ShowUC(); }
void NuboUserClient::ShowPrivacy() { vessaAppManager->ShowPrivacy(); }
void NuboUserClient::ShowProtocol() { vessaAppManager->ShowProtocol(); }

// Stores the callback before asking, so an answer that comes at once finds it, and makes sure a
// delegate exists to run it. A second request replaces the callback of the first.
void NuboUserClient::ShowParentVerify(std::function<void()> callback) {
  {
    std::lock_guard lock(m_mutex);
    parentVerifyRequestCallback = std::move(callback);
  }
  delegateObj();
  vessaAppManager->NeedParentVerify(shared_from_this());
}

void NuboUserClient::ShowPrivacyAtFirst(std::function<void()> onPrivacyAgreed) {
  if (onPrivacyAgreed) onPrivacyAgreed();
}

bool NuboUserClient::IsLogined() { return vessaAppManager->NeedLogin(); }
void NuboUserClient::ShowFirstParentSetting() { vessaAppManager->ShowFirstSetting(); }

void NuboUserClient::LogEvent(const std::string& name) { vessaAnalytics->LogEvent(name); }
void NuboUserClient::LogEvent(const std::string& name, const std::string& propertyName, const std::string& value) {
  vessaAnalytics->LogEvent(name, propertyName, sdk::PluginValue(value));
}
void NuboUserClient::LogEvent(const std::string& name, const std::string& propertyName, int value) {
  vessaAnalytics->LogEvent(name, propertyName, sdk::PluginValue(value));
}
void NuboUserClient::LogEvent(const std::string& name, const std::string& propertyName, float value) {
  vessaAnalytics->LogEvent(name, propertyName, sdk::PluginValue(value));
}
void NuboUserClient::LogEvent(const std::string& name, const std::string& propertyName, double value) {
  vessaAnalytics->LogEvent(name, propertyName, sdk::PluginValue(value));
}
void NuboUserClient::LogEvent(const std::string& name, const std::string& propertyName, bool value) {
  vessaAnalytics->LogEvent(name, propertyName, sdk::PluginValue(value));
}

void NuboUserClient::onParentVerified() {
  std::function<void()> action;
  {
    std::lock_guard lock(m_mutex);
    // May be empty when nothing was stored; Run then clears the slot and calls nothing.
    action = parentVerifyRequestCallback;
  }
  m_slot->Put(std::move(action));
}

}  // namespace Vessa::UC
