/*
 * Starts the ads SDK with ids from a configuration record and keeps a self-refilling pool of
 * preloaded interstitials. Init copies the ids, hands the unit id to the pool and then starts the
 * SDK, whose answer creates two pool entries; each entry replaces itself when it is hidden.
 * Showing an ad goes through AdMobInterstitialAds and doesn't take from this pool.
 */
#include "Scripts/Manager/AdsManager.h"

#include <algorithm>

#include "AdmobExtension/AdMobInterstitialAds.h"
#include "AdmobExtension/AdmobExtension.h"
#include "AdmobExtension/AdsHooks.h"
#include "NuboFramework/PlatformServices.h"
#include "Scripts/Core/NuboConsole.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "sdk/MobileAds.h"

namespace Rindle::Manager {

namespace {

void CreateInPool(const std::shared_ptr<AdsManager::Pool>& pool) {
  std::shared_ptr<IntersAd> ad;
  {
    std::lock_guard lock(pool->mutex);
    ad = std::make_shared<IntersAd>(pool->inters);
    pool->ads.push_back(ad);
  }
  // The pool owns the ad and the ad owns this handler, so a strong pointer here would form a cycle
  // that keeps both alive.
  std::weak_ptr<AdsManager::Pool> weakPool = pool;
  Ads* key = ad.get();
  ad->onHided += [weakPool, key] {
    auto p = weakPool.lock();
    if (!p) return;
    bool removed = false;
    {
      std::lock_guard lock(p->mutex);
      auto it = std::find_if(p->ads.begin(), p->ads.end(), [key](const auto& a) { return a.get() == key; });
      if (it != p->ads.end()) {
        p->ads.erase(it);
        removed = true;
      }
    }
    NuboConsole::Log("ad hidden, replacing " + key->id());
    // Only the call that erased the entry adds a new one. With two ads, one hiding takes the pool
    // to one and back to two; a repeated notice finds nothing and adds nothing.
    if (removed) CreateInPool(p);
  };
  // Called with the lock released and the handler attached, since a notice arriving during the
  // load locks the same non-recursive mutex.
  ad->Load();
}

}  // namespace

const char* AdsManager::ConfigPath() {
  return engine::Platform::platform() == engine::RuntimePlatform::Android ? "Data/AndroidAds" : "Data/IOSAds";
}

void AdsManager::Show(CallBack call) { AdMobInterstitialAds::Instance()->ShowAds(std::move(call)); }

void AdsManager::Init() {
  NuboFWK::PlatformServices::EnsureEngineHooks();
  // A missing record leaves every id empty (logged by the loader): the SDK still starts and
  // the pool loads the compiled-in unit.
  config = AdsConfig::Load(ConfigPath());
  if (!config) config = std::make_shared<AdsConfig>();
  appid = config->appid;
  // In test mode a second record replaces the first for the unit ids, while appid keeps the
  // platform record's value.
  const bool test = AdsHooks::Test();
  Ads::SetTestMode(test);
  if (test) {
    config = AdsConfig::Load("Data/TestAds");
    if (!config) config = std::make_shared<AdsConfig>();
  }
  splash = config->splash;
  openad = config->openad;
  inters = config->inters;
  NuboConsole::Log("splash" + splash);
  NuboConsole::Log("openad" + openad);
  NuboConsole::Log("inters" + inters);
  config.reset();

  {
    // Has to be written before Initialize, because the callback may read it on the SDK's thread at
    // any time afterwards.
    std::lock_guard lock(m_pool->mutex);
    m_pool->inters = inters;
  }
  std::weak_ptr<Pool> weakPool = m_pool;
  sdk::MobileAds()->Initialize([weakPool](const sdk::InitializationStatus&) {
    auto pool = weakPool.lock();
    if (!pool) return;
    CreateInPool(pool);
    CreateInPool(pool);
  });
  OnSplashComplete();
  engine::Log::Info("init splash " + splash);
  engine::Log::Info("call cache " + openad);
  MonoSingleton::Init();
}

void AdsManager::CreatedInters() { CreateInPool(m_pool); }

// Returns a copy made under the lock, so the caller can walk it while SDK notices change the pool.
std::vector<std::shared_ptr<Ads>> AdsManager::adsCachePool() const {
  std::lock_guard lock(m_pool->mutex);
  return m_pool->ads;
}

engine::Coroutine AdsManager::WaitToShowAd(float time) {
  co_await engine::WaitForSeconds{time};
  NuboAdExt::AdmobExtension::Instance().ShowOpenAd();
}

void AdsManager::OnSplashComplete() {
  if (onSplashComplete.listenerCount() > 0) onSplashComplete.Invoke();
  engine::Log::Info("Splash Complete");
}

void AdsManager::OnSplashFailed(const std::string& reason) { engine::Log::Info("Splash failed " + reason); }
void AdsManager::OnOpenAdFailedToLoad(const std::string& reason) { engine::Log::Info("open ad failed " + reason); }
void AdsManager::OnOpenAdLoaded() { engine::Log::Info("open ad loaded"); }
void AdsManager::OnOpenAdShowed() { engine::Log::Info("open ad showed"); }
void AdsManager::OnOpenAdComplete() { engine::Log::Info("open ad complete"); }

// Also reached from OnApplicationPause with the flag inverted. It only logs; isInBackground is
// read and not changed.
void AdsManager::OnApplicationFocus(bool focus) {
  engine::Log::Info("focus" + NuboConsole::ToText(focus) + "isInBackground" + NuboConsole::ToText(isInBackground));
}

void AdsManager::output(const std::string& msg) { engine::Log::Info(msg); }

}  // namespace Rindle::Manager
