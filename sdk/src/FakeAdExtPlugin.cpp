/*
 * Plays the part of a splash and app-open ad plugin, with results and delays taken from a script.
 * Public calls are logged and change state under m_mutex, and their outcomes are posted as tasks
 * that log the callback and then tell the client. Init must come first: until then the splash and
 * open-ad calls are logged and otherwise ignored. An open ad goes from loaded to cached to
 * showing, and Complete ends it.
 */
#include "sdk/FakeAdExtPlugin.h"

namespace sdk {

template <>
std::shared_ptr<IAdExtPlugin> MakeDefault<IAdExtPlugin>() {
  return std::make_shared<FakeAdExtPlugin>();
}

FakeAdExtPlugin::FakeAdExtPlugin() = default;
// Tasks hold a bare `this`, so the thread is stopped before the members they use are destroyed.
FakeAdExtPlugin::~FakeAdExtPlugin() { m_thread.Stop(); }

std::shared_ptr<IAdsClient> FakeAdExtPlugin::Client() const {
  std::lock_guard lock(m_mutex);
  // The client is held weakly: once it is gone, this gives null and callbacks are only logged.
  return m_client.lock();
}

void FakeAdExtPlugin::Init(std::weak_ptr<IAdsClient> client) {
  m_log.Record("init");
  std::lock_guard lock(m_mutex);
  m_client = std::move(client);
  m_inited = true;
}

void FakeAdExtPlugin::InitSplash(const std::string& adId) {
  m_log.Record("initSplash", {{"adId", adId}});
  std::lock_guard lock(m_mutex);
  if (m_inited) m_splashId = adId;
}

void FakeAdExtPlugin::ShowSplash(float timeoutInSeconds) {
  m_log.Record("showSplash", {{"timeout", timeoutInSeconds}});
  std::lock_guard lock(m_mutex);
  if (!m_inited) return;
  // The splash result is fixed here, at the call. A later SetScript does not change a splash
  // already on its way.
  bool fails = m_script.splashFails;
  std::string reason = m_script.splashFailReason;
  double delay = m_script.splashDelaySeconds;
  if (m_splashId.empty()) {
    fails = true;
    reason = "splash not initialised";
    delay = 0.0;
  } else if (!fails && timeoutInSeconds > 0.0f && delay > timeoutInSeconds) {
    fails = true;
    reason = "timeout";
    delay = timeoutInSeconds;
  }
  Post(
      [this, fails, reason] {
        auto client = Client();
        if (fails) {
          m_log.Record("OnSplashFailed", {{"reason", reason}}, true);
          if (client) client->OnSplashFailed(reason);
        } else {
          m_log.Record("OnSplashComplete", nlohmann::ordered_json::object(), true);
          if (client) client->OnSplashComplete();
        }
      },
      delay);
}

void FakeAdExtPlugin::CacheOpenAds(const std::string& adId, int count) {
  m_log.Record("cacheOpenAds", {{"adId", adId}, {"count", count}});
  std::lock_guard lock(m_mutex);
  if (!m_inited) return;
  // Each ad is a task of its own, so a count of 3 gives three separate results, and a count of
  // zero or less gives none.
  for (int i = 0; i < count; ++i) {
    Post(
        [this] {
          bool fills;
          std::string reason;
          {
            // Unlike the splash, the script is read when the load ends, so SetScript still affects
            // loads that are waiting.
            std::lock_guard inner(m_mutex);
            fills = m_script.openAdFills;
            reason = m_script.openAdFailReason;
            // Counted before the client is told, so it can show the ad from within OnOpenAdLoaded.
            if (fills) ++m_cached;
          }
          auto client = Client();
          if (fills) {
            m_log.Record("OnOpenAdLoaded", nlohmann::ordered_json::object(), true);
            if (client) client->OnOpenAdLoaded();
          } else {
            m_log.Record("OnOpenAdFailed", {{"reason", reason}}, true);
            if (client) client->OnOpenAdFailed(reason);
          }
        },
        m_script.openAdLoadDelaySeconds);
  }
}

void FakeAdExtPlugin::ShowOpenAd() {
  m_log.Record("showOpenAd");
  std::lock_guard lock(m_mutex);
  if (!m_inited) return;
  if (m_showing) return;  // one app-open ad at a time
  if (m_cached == 0) {
    Post([this] {
      m_log.Record("OnOpenAdFailed", {{"reason", "no ad cached"}}, true);
      if (auto client = Client()) client->OnOpenAdFailed("no ad cached");
    });
    return;
  }
  // The ad is used up at once, not when OnOpenAdShowed runs, so a second call in between finds
  // m_showing set.
  --m_cached;
  m_showing = true;
  Post([this] {
    m_log.Record("OnOpenAdShowed", nlohmann::ordered_json::object(), true);
    if (auto client = Client()) client->OnOpenAdShowed();
  });
  // A negative autoCloseSeconds leaves the ad up until Dismiss.
  if (m_script.autoCloseSeconds >= 0.0) m_closeTask = Post([this] { Complete(); }, m_script.autoCloseSeconds);
}

void FakeAdExtPlugin::Complete() {
  {
    std::lock_guard lock(m_mutex);
    // The timed close and Dismiss can both get here for one ad. The first clears m_showing, so
    // OnOpenAdComplete is reported once.
    if (!m_showing) return;
    m_showing = false;
    m_closeTask = 0;
  }
  m_log.Record("OnOpenAdComplete", nlohmann::ordered_json::object(), true);
  if (auto client = Client()) client->OnOpenAdComplete();
}

bool FakeAdExtPlugin::Dismiss() {
  std::lock_guard lock(m_mutex);
  if (!m_showing) return false;
  m_thread.Cancel(m_closeTask);
  Post([this] { Complete(); });
  return true;
}

bool FakeAdExtPlugin::IsAppBackground() {
  std::lock_guard lock(m_mutex);
  m_log.Record("isAppBackground", {{"answer", m_script.appBackground}});
  return m_script.appBackground;
}

void FakeAdExtPlugin::AddTestDevice(const std::string& device) { m_log.Record("addTestDevice", {{"device", device}}); }

bool FakeAdExtPlugin::IsFromBackground() {
  std::lock_guard lock(m_mutex);
  m_log.Record("isFromBackground", {{"answer", m_script.fromBackground}});
  return m_script.fromBackground;
}

void FakeAdExtPlugin::SetScript(AdExtScript script) {
  std::lock_guard lock(m_mutex);
  m_script = std::move(script);
}

bool FakeAdExtPlugin::IsShowingOpenAd() const {
  std::lock_guard lock(m_mutex);
  return m_showing;
}

int FakeAdExtPlugin::cachedOpenAds() const {
  std::lock_guard lock(m_mutex);
  return m_cached;
}

}  // namespace sdk
