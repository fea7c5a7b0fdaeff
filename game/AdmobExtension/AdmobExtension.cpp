/*
 * Requests travel down from the facade to the client once Init has run, and results travel back up
 * through the On... methods to the stored callbacks. A request made before Init is dropped, not
 * queued, so Init has to come first. Callbacks are copied under the mutex by Get and run after it
 * is released, so a callback may itself call a setter without deadlocking.
 */
#include "AdmobExtension/AdmobExtension.h"

#include "AdmobExtension/AdmobExtClientAndroid.h"
#include "engine/log/Log.h"

namespace NuboAdExt {

AdmobExtension& AdmobExtension::Instance() {
  // Allocated on the heap and not destroyed at exit, so a late result on the plugin's thread still
  // finds a live facade.
  static AdmobExtension* instance = new AdmobExtension();
  return *instance;
}

AdmobExtension::AdmobExtension() : m_client(std::make_shared<AdmobExtClientAndroid>()) {}

void AdmobExtension::ResetForTests() {
  // The mutex is not recursive, so the fields are cleared directly here; calling the setters under
  // this lock would deadlock.
  std::lock_guard lock(m_mutex);
  m_client = std::make_shared<AdmobExtClientAndroid>();
  m_inited = false;
  SplashCompleteCallback = nullptr;
  SplashFailedCallback = nullptr;
  OpenAdLoadedCallback = nullptr;
  OpenAdFailedCallback = nullptr;
  OpenAdShowedCallback = nullptr;
  OpenAdCompleteCallback = nullptr;
}

void AdmobExtension::Init() {
  // Set before the client starts, so a request made from inside the client's own Init is already
  // forwarded.
  m_inited = true;
  m_client->Init();
}

void AdmobExtension::InitSplash(const std::string& adId) {
  if (m_inited) m_client->InitSplash(adId);
}

void AdmobExtension::ShowSplash(float timeoutInSeconds) {
  if (m_inited) {
    m_client->ShowSplash(timeoutInSeconds);
    return;
  }
  // A caller waiting for the splash to end must still be released when there is no running client
  // to end it.
  if (auto cb = Get(SplashCompleteCallback)) cb();
}

void AdmobExtension::CacheOpenAd(const std::string& adId, int count) {
  if (m_inited) m_client->CacheOpenAd(adId, count);
}

void AdmobExtension::ShowOpenAd() {
  if (m_inited) m_client->ShowOpenAd();
}

bool AdmobExtension::IsInBackground() { return m_inited ? m_client->IsAppBackground() : false; }

void AdmobExtension::AddTestDevice(const std::string& device) {
  if (m_inited) m_client->AddTestDevice(device);
}

bool AdmobExtension::IsFromBackground() { return m_inited ? m_client->IsFromBackground() : false; }

void AdmobExtension::OnSplashComplete() {
  if (auto cb = Get(SplashCompleteCallback)) cb();
}

void AdmobExtension::OnSplashFailed(const std::string& reason) {
  engine::Log::Info("splash failed " + reason);
  if (auto cb = Get(SplashFailedCallback)) cb(reason);
}

void AdmobExtension::OnOpenAdLoaded() {
  if (auto cb = Get(OpenAdLoadedCallback)) cb();
}

void AdmobExtension::OnOpenAdFailed(const std::string& reason) {
  if (auto cb = Get(OpenAdFailedCallback)) cb(reason);
}

void AdmobExtension::OnOpenAdShowed() {
  if (auto cb = Get(OpenAdShowedCallback)) cb();
}

void AdmobExtension::OnOpenAdComplete() {
  if (auto cb = Get(OpenAdCompleteCallback)) cb();
}

// The name is pasted into both the method and the field: SplashCompleteCallback yields
// SetSplashCompleteCallback, which writes SplashCompleteCallback. Passing an empty function clears
// the callback.
#define NUBO_SETTER(Name, Type)                 \
  void AdmobExtension::Set##Name(Type cb) {     \
    std::lock_guard lock(m_mutex);              \
    Name = std::move(cb);                       \
  }
NUBO_SETTER(SplashCompleteCallback, std::function<void()>)
NUBO_SETTER(SplashFailedCallback, std::function<void(const std::string&)>)
NUBO_SETTER(OpenAdLoadedCallback, std::function<void()>)
NUBO_SETTER(OpenAdFailedCallback, std::function<void(const std::string&)>)
NUBO_SETTER(OpenAdShowedCallback, std::function<void()>)
NUBO_SETTER(OpenAdCompleteCallback, std::function<void()>)
#undef NUBO_SETTER

}  // namespace NuboAdExt
