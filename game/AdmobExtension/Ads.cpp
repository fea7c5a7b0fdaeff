/*
 * Moves an ad through its lifecycle as load and display results arrive. Each result handler stores
 * the new state before raising its event, so a listener that reads State() sees the state that
 * caused the call. Closing and unloading both end in disposal, while a failed load or show leaves
 * the ad undisposed.
 */
#include "AdmobExtension/Ads.h"

#include "Scripts/Core/NuboConsole.h"

namespace Rindle::Manager {

const char* ToString(AdTypes type) {
  switch (type) {
    case AdTypes::Splash: return "Splash";
    case AdTypes::Openad: return "Openad";
    case AdTypes::Inters: return "Inters";
    case AdTypes::Banner: return "Banner";
  }
  // Reached only by a value outside the enumerators, such as 4 cast to AdTypes.
  return "Unknown";
}

const char* ToString(AdState state) {
  switch (state) {
    case AdState::None: return "None";
    case AdState::Loading: return "Loading";
    case AdState::Loaded: return "Loaded";
    case AdState::LoadFaid: return "LoadFaid";
    case AdState::Showed: return "Showed";
    case AdState::ShowFaid: return "ShowFaid";
    case AdState::Hided: return "Hided";
    case AdState::HideFaid: return "HideFaid";
    case AdState::UnLoad: return "UnLoad";
    case AdState::Disposable: return "Disposable";
  }
  return "Unknown";
}

Ads::Ads(std::string id) : m_id(std::move(id)) {}

void Ads::Load() { SetState(AdState::Loading); }

void Ads::UnLoad() {
  // Raised on each call, even for an ad already disposed; only the disposal below is limited to
  // once.
  onUnLoad.Invoke();
  Dispose();
}

void Ads::Dispose() { Dispose(true); }

void Ads::Dispose(bool disposing) {
  // exchange returns the previous flag, so of two racing threads one sees false and continues.
  // Dispose(false) also sets it, which silences later calls.
  if (m_disposedValue.exchange(true)) return;
  if (disposing) {
    onDisposable.Invoke();
    SetState(AdState::Disposable);
    NuboConsole::Log("释放！！！");
  }
}

void Ads::TestLog(const std::string& what) const {
  if (TestMode()) NuboConsole::Log(std::string(ToString(Type())) + what);
}

void Ads::HandleOnAdLoaded() {
  TestLog("加载成功: ");
  SetState(AdState::Loaded);
  onLoaded.Invoke();
}

void Ads::HandleOnAdFailedToLoad() {
  TestLog("加载失败 ");
  SetState(AdState::LoadFaid);
  onLoadFaid.Invoke();
}

void Ads::HandleOnAdOpened() {
  TestLog("广告展示！");
  SetState(AdState::Showed);
  onShowed.Invoke();
}

void Ads::HandleOnAdClosed() {
  TestLog("广告关闭");
  SetState(AdState::Hided);
  onHided.Invoke();
  // Runs after the onHided listeners, so they still see Hided before the state becomes Disposable.
  Dispose();
}

void Ads::HandOnAdFailedToShow(const std::string& error) {
  TestLog("广告显示失败：" + error);
  SetState(AdState::ShowFaid);
  onShowFaid.Invoke();
}

bool Ads::IsComplete() { return State() == AdState::Loaded; }

}  // namespace Rindle::Manager
