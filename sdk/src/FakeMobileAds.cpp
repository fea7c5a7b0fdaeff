/*
 * Stands in for a mobile ads SDK on the desktop, answering loads, shows and banner requests from
 * scripts set by the caller. A public call is recorded in the log of a shared State, picks its
 * script under State's mutex, and posts the answer to State's callback thread, where the matching
 * event is logged and the game's callbacks run. Ads and banners hold State weakly, so they go
 * quiet once it is gone. At most one full-screen ad shows at a time; it ends through Close,
 * through its own Destroy, or with the fake itself. Timing follows real time, or a frame clock
 * that the caller drives with Poll.
 */
#include "sdk/FakeMobileAds.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "engine/log/Log.h"
#include "sdk/CallbackThread.h"

namespace sdk {

// The ordered JSON type keeps insertion order, so the text reads Code, Message, Domain; the plain
// json type would sort the keys and put Domain second.
std::string AdError::ToString() const {
  nlohmann::ordered_json j;
  j["Code"] = code;
  j["Message"] = message;
  j["Domain"] = domain;
  return j.dump();
}

template <>
std::shared_ptr<IMobileAds> MakeDefault<IMobileAds>() {
  return std::make_shared<FakeMobileAds>();
}

namespace {

// Only a Loaded ad can be shown. An accepted show goes Loaded, Showing, Used; a refused one goes
// straight from Loaded to Used; Destroyed can follow any of them.
enum class Phase { Loaded, Showing, Used, Destroyed };

// Data common to both ad kinds. It sits inside the ad object, so tasks that point to it also
// capture the ad's shared_ptr to keep it valid.
struct AdCore {
  std::string unit;
  std::string response;
  FullScreenKind kind = FullScreenKind::Interstitial;
  std::atomic<Phase> phase{Phase::Loaded};
  // Weak, since the showing record in State owns the ad on screen and a strong pointer back would
  // make a cycle.
  std::weak_ptr<FakeMobileAds::State> state;
};

const char* KindName(FullScreenKind kind) {
  return kind == FullScreenKind::Rewarded ? "rewarded" : "interstitial";
}

nlohmann::ordered_json ErrorJson(const AdError& e) {
  return {{"code", e.code}, {"message", e.message}};
}

}  // namespace

// Kept in a shared_ptr apart from FakeMobileAds, so ads can test through a weak pointer whether it
// still exists. The mutex guards the scripts, the queues and the showing record. It is not
// recursive, so game callbacks and hooks must run without it: they may call straight back in.
struct FakeMobileAds::State : std::enable_shared_from_this<FakeMobileAds::State> {
  CallLog log{"ads"};
  mutable std::mutex mutex;

  double initDelay = 0.05;
  LoadScript defaultLoad;
  std::map<std::string, LoadScript> loadScripts;
  std::map<std::string, std::deque<LoadScript>> loadQueue;
  ShowScript defaultShow;
  std::map<std::string, ShowScript> showScripts;
  std::map<std::string, std::deque<ShowScript>> showQueue;
  // Seconds until a shown ad closes by itself. A negative value turns this off, leaving Dismiss or
  // Destroy to end the ad.
  double autoClose = 1.0;
  float screenWidth = 1920.0f, screenHeight = 1080.0f, density = 2.0f;

  std::vector<std::pair<double, std::function<void()>>> held;
  // Answers not yet begun, banner loads and parked ones included. It drops just before the answer
  // runs, so zero does not mean the last callback has returned.
  int pending = 0;
  // Taken when a load is requested, even if it then fails: fill, failure, fill gives the ads
  // numbers 1 and 3.
  int nextResponse = 1;

  struct Showing {
    std::shared_ptr<FullScreenAd> ad;
    AdCore* core = nullptr;
    FullScreenAdInfo info;
    ShowScript script;
    std::function<void(const Reward&)> rewardCallback;
    bool rewarded = false;
    CallbackThread::TaskId closeTask = 0;
    CallbackThread::TaskId rewardTask = 0;
    double clockOpenedAt = 0.0;  // frame clock at the show, when one is used
  };
  std::function<double()> frameClock;  // set: timing follows Poll() instead of real time
  std::optional<Showing> showing;
  std::function<void(const std::optional<FullScreenAdInfo>&)> hook;

  struct BannerEntry;
  std::vector<std::weak_ptr<BannerView>> banners;

  // Last member: its tasks point into this state, so it must stop before the rest goes.
  CallbackThread thread{"ads-sdk"};

  // Every task goes through here: it keeps the state alive while it runs.
  CallbackThread::TaskId Post(CallbackThread::Task task, double delaySeconds = 0.0) {
    return thread.Post(Guarded(this, std::move(task)), delaySeconds);
  }

  // Picks in the order queue, unit script, default; the caller holds the mutex. Queue entries are
  // used once: with two queued and a unit script set, loads one and two take the queue, and the
  // third and later take the script.
  LoadScript TakeLoad(const std::string& unit) {
    auto q = loadQueue.find(unit);
    if (q != loadQueue.end() && !q->second.empty()) {
      LoadScript s = q->second.front();
      q->second.pop_front();
      return s;
    }
    auto p = loadScripts.find(unit);
    return p != loadScripts.end() ? p->second : defaultLoad;
  }
  ShowScript TakeShow(const std::string& unit) {
    auto q = showQueue.find(unit);
    if (q != showQueue.end() && !q->second.empty()) {
      ShowScript s = q->second.front();
      q->second.pop_front();
      return s;
    }
    auto p = showScripts.find(unit);
    return p != showScripts.end() ? p->second : defaultShow;
  }

  // Runs deliver on the SDK thread after the script's delay, or parks it until released.
  // Caller holds the mutex.
  void ScheduleAnswer(const LoadScript& script, std::function<void()> deliver) {
    ++pending;
    auto wrapped = [this, deliver = std::move(deliver)] {
      {
        // Released before deliver runs, since a game callback may start another load and that
        // locks the same mutex.
        std::lock_guard lock(mutex);
        --pending;
      }
      deliver();
    };
    // A held answer is not on the thread at all; its delay is stored and begins to count at
    // ReleaseHeldLoads.
    if (script.hold)
      held.emplace_back(script.delaySeconds, Guarded(this, std::move(wrapped)));
    else
      Post(std::move(wrapped), script.delaySeconds);
  }

  void ShowFullScreen(std::shared_ptr<FullScreenAd> ad, AdCore& core,
                      std::function<void(const Reward&)> rewardCallback);
  bool Close(FullScreenAd* expected);
  void FireReward(FullScreenAd* key);
};

namespace {

// Must be created through make_shared: Show passes shared_from_this to State, which keeps the ad
// alive while it is on screen.
class FakeInterstitial final : public InterstitialAd, public std::enable_shared_from_this<FakeInterstitial> {
 public:
  AdCore core;
  bool CanShowAd() const override { return core.phase == Phase::Loaded; }
  void Destroy() override;
  std::string GetResponseInfo() const override { return core.response; }
  std::string GetAdUnitID() const override { return core.unit; }
  void Show() override {
    if (auto state = core.state.lock()) state->ShowFullScreen(shared_from_this(), core, nullptr);
  }
};

class FakeRewarded final : public RewardedAd, public std::enable_shared_from_this<FakeRewarded> {
 public:
  AdCore core;
  // Fixed when the load was requested and reported by GetRewardItem; the reward paid out comes
  // from the show script in FireReward.
  Reward reward;
  bool CanShowAd() const override { return core.phase == Phase::Loaded; }
  void Destroy() override;
  std::string GetResponseInfo() const override { return core.response; }
  std::string GetAdUnitID() const override { return core.unit; }
  Reward GetRewardItem() const override { return reward; }
  void Show(std::function<void(const Reward&)> userRewardEarned) override {
    if (auto state = core.state.lock())
      state->ShowFullScreen(shared_from_this(), core, std::move(userRewardEarned));
  }
};

// Ends an ad from any phase; a second call changes nothing. The phase changes before the mutex is
// taken, so opened, failed and closed notices still queued for this ad see Destroyed and stay
// silent.
void DestroyCore(AdCore& core, FullScreenAd* self) {
  Phase old = core.phase.exchange(Phase::Destroyed);
  auto state = core.state.lock();
  if (!state || old == Phase::Destroyed) return;
  state->log.Record("Destroy", {{"kind", KindName(core.kind)}, {"adUnitId", core.unit}});
  // An ad destroyed while on screen takes its placeholder with it, without notices.
  std::function<void(const std::optional<FullScreenAdInfo>&)> hook;
  {
    std::lock_guard lock(state->mutex);
    if (state->showing && state->showing->ad.get() == self) {
      state->thread.Cancel(state->showing->closeTask);
      state->thread.Cancel(state->showing->rewardTask);
      // The record owns a reference to this very ad; release it only after the call returns.
      auto keep = std::move(state->showing->ad);
      state->showing.reset();
      hook = state->hook;
      state->Post([keep, hook] {
        if (hook) hook(std::nullopt);
      });
    }
  }
}

// A destroyed ad lets go of its handlers, so a handler that holds the ad does not keep it alive.
// (A handler running right now finishes: events run over a snapshot.)
void ClearEvents(FullScreenAd& ad) {
  ad.OnAdFullScreenContentOpened.Clear();
  ad.OnAdFullScreenContentClosed.Clear();
  ad.OnAdFullScreenContentFailed.Clear();
  ad.OnAdPaid.Clear();
  ad.OnAdImpressionRecorded.Clear();
  ad.OnAdClicked.Clear();
}

void FakeInterstitial::Destroy() {
  DestroyCore(core, this);
  ClearEvents(*this);
}
void FakeRewarded::Destroy() {
  DestroyCore(core, this);
  ClearEvents(*this);
}

class FakeBanner final : public BannerView, public std::enable_shared_from_this<FakeBanner> {
 public:
  std::weak_ptr<FakeMobileAds::State> state;
  std::string unit;
  AdSize size;
  AdPosition position = AdPosition::Top;
  std::atomic<bool> loaded{false};
  std::atomic<bool> hidden{false};
  std::atomic<bool> destroyed{false};
  // Set by a load request, not by its success; RefreshBanners skips banners without it.
  std::atomic<bool> everLoaded{false};

  void LoadAd(const AdRequest&) override { Load("LoadBanner"); }
  void Load(const char* what) {
    auto s = state.lock();
    if (!s || destroyed) return;
    everLoaded = true;
    s->log.Record(what, {{"adUnitId", unit}});
    std::weak_ptr<FakeBanner> weak = shared_from_this();
    std::lock_guard lock(s->mutex);
    LoadScript script = s->TakeLoad(unit);
    // A plain pointer, because the function is stored inside this very State and a shared_ptr
    // would form a cycle. ScheduleAnswer adds the Guarded wrapper that covers the run.
    auto* raw = s.get();
    s->ScheduleAnswer(script, [raw, weak, script] {
      auto self = weak.lock();
      if (!self || self->destroyed) return;
      self->loaded = script.fill;
      if (script.fill) {
        raw->log.Record("OnBannerAdLoaded", {{"adUnitId", self->unit}}, true);
        self->OnBannerAdLoaded.Invoke();
      } else {
        raw->log.Record("OnBannerAdLoadFailed", {{"adUnitId", self->unit}, {"error", ErrorJson(script.error)}},
                        true);
        self->OnBannerAdLoadFailed.Invoke(script.error);
      }
    });
  }
  void Show() override {
    hidden = false;
    if (auto s = state.lock()) s->log.Record("ShowBanner", {{"adUnitId", unit}});
  }
  void Hide() override {
    hidden = true;
    if (auto s = state.lock()) s->log.Record("HideBanner", {{"adUnitId", unit}});
  }
  void Destroy() override {
    if (destroyed.exchange(true)) return;
    if (auto s = state.lock()) s->log.Record("DestroyBanner", {{"adUnitId", unit}});
    OnBannerAdLoaded.Clear();
    OnBannerAdLoadFailed.Clear();
    OnAdPaid.Clear();
    OnAdImpressionRecorded.Clear();
    OnAdClicked.Clear();
    OnAdFullScreenContentOpened.Clear();
    OnAdFullScreenContentClosed.Clear();
  }
  // Locks the State mutex, so the size getters must not be called with it held. Falls back to 1
  // once the State is gone.
  float Density() const {
    auto s = state.lock();
    if (!s) return 1.0f;
    std::lock_guard lock(s->mutex);
    return s->density;
  }
  float GetHeightInPixels() const override { return static_cast<float>(size.height) * Density(); }
  float GetWidthInPixels() const override {
    // Full width is the screen width, already in pixels, so density is not applied. A fixed width
    // of 320 at density 2 gives 640.
    if (size.width == AdSize::FullWidth) {
      auto s = state.lock();
      if (!s) return 0.0f;
      std::lock_guard lock(s->mutex);
      return s->screenWidth;
    }
    return static_cast<float>(size.width) * Density();
  }
  std::string GetAdUnitID() const override { return unit; }
};

}  // namespace

// Decides under the mutex whether the ad may open, then posts the notices to the SDK thread, so no
// handler runs inside the game's Show call. Reward and close follow from timed tasks or from Poll.
void FakeMobileAds::State::ShowFullScreen(std::shared_ptr<FullScreenAd> ad, AdCore& core,
                                          std::function<void(const Reward&)> rewardCallback) {
  log.Record(core.kind == FullScreenKind::Rewarded ? "ShowRewarded" : "ShowInterstitial",
             {{"adUnitId", core.unit}});
  std::lock_guard lock(mutex);
  // Taken before the checks, so a queued show script is spent even when the show is refused.
  ShowScript script = TakeShow(core.unit);
  std::optional<AdError> failure;
  Phase phase = core.phase.load();
  if (phase == Phase::Destroyed) return;  // a destroyed ad raises nothing
  // Phase comes first: showing the ad already on screen a second time gives code 1, while showing
  // another loaded ad meanwhile gives code 3.
  if (phase != Phase::Loaded)
    failure = AdError{1, "The ad has already been shown."};
  else if (showing)
    failure = AdError{3, "An ad is already showing."};
  else if (script.failToShow)
    failure = script.error;

  if (failure) {
    // A refused ad is used up and can't be tried again. An ad that is on screen must keep Showing,
    // because Close moves only that phase to Used.
    if (phase == Phase::Loaded) core.phase = Phase::Used;
    Post([this, ad, &core, err = *failure] {
      if (core.phase == Phase::Destroyed) return;
      log.Record("OnAdFullScreenContentFailed", {{"adUnitId", core.unit}, {"error", ErrorJson(err)}}, true);
      ad->OnAdFullScreenContentFailed.Invoke(err);
    });
    return;
  }

  core.phase = Phase::Showing;
  Showing s;
  s.ad = ad;
  s.core = &core;
  s.info.kind = core.kind;
  s.info.adUnitId = core.unit;
  s.info.label = core.kind == FullScreenKind::Rewarded ? "Rewarded ad" : "Interstitial ad";
  s.info.openedAt = SdkClockSeconds();
  s.script = script;
  s.rewardCallback = std::move(rewardCallback);
  // The opened notice goes first: the reward and close tasks are timed from it.
  FullScreenAdInfo info = s.info;
  auto hookCopy = hook;
  // The phase is checked again between events because a handler may destroy the ad, and the
  // remaining events must then not be raised.
  Post([this, ad, &core, info, hookCopy, paid = script.paid] {
    if (core.phase == Phase::Destroyed) return;
    if (hookCopy) hookCopy(info);
    log.Record("OnAdFullScreenContentOpened", {{"adUnitId", core.unit}}, true);
    ad->OnAdFullScreenContentOpened.Invoke();
    if (core.phase == Phase::Destroyed) return;
    log.Record("OnAdImpressionRecorded", {{"adUnitId", core.unit}}, true);
    ad->OnAdImpressionRecorded.Invoke();
    if (core.phase == Phase::Destroyed) return;
    log.Record("OnAdPaid", {{"adUnitId", core.unit}, {"valueMicros", paid.valueMicros}}, true);
    ad->OnAdPaid.Invoke(paid);
  });
  FullScreenAd* key = ad.get();
  // The clock is called with the mutex held, here and in Poll, so it must not call back into this
  // object.
  if (frameClock) {
    s.clockOpenedAt = frameClock();
  } else {
    // With a reward after 0.5 and auto close at 1.0 the reward comes first; with a reward after
    // 2.0 the close at 1.0 cancels it and nothing is earned.
    if (core.kind == FullScreenKind::Rewarded && script.earnReward)
      s.rewardTask = Post([this, key] { FireReward(key); }, script.rewardAfterSeconds);
    // Posted after the reward, so a reward due at the same moment as the close still comes first.
    if (autoClose >= 0.0) s.closeTask = Post([this, key] { Close(key); }, autoClose);
  }
  // Stored before the mutex is released, so even a task with no delay finds the record once
  // FireReward or Close gets the lock.
  showing = std::move(s);
}

void FakeMobileAds::State::FireReward(FullScreenAd* key) {
  std::function<void(const Reward&)> cb;
  Reward reward;
  std::string unit;
  {
    std::lock_guard lock(mutex);
    // Ignores a task meant for an earlier ad. Poll may post several of these before the first
    // runs, and the rewarded flag, set under the lock, lets just one pay.
    if (!showing || showing->ad.get() != key || showing->rewarded || !showing->script.earnReward) return;
    showing->rewarded = true;
    cb = showing->rewardCallback;
    reward = showing->script.reward;
    unit = showing->info.adUnitId;
  }
  log.Record("OnUserEarnedReward", {{"adUnitId", unit}, {"type", reward.type}, {"amount", reward.amount}}, true);
  if (cb) cb(reward);
}

// Ends the showing ad and returns whether there was one to end. With expected null any showing ad
// matches; a timed task passes its own ad, so a late one does not close the next ad.
bool FakeMobileAds::State::Close(FullScreenAd* expected) {
  std::lock_guard lock(mutex);
  if (!showing || (expected && showing->ad.get() != expected)) return false;
  Showing s = std::move(*showing);
  showing.reset();
  thread.Cancel(s.closeTask);
  thread.Cancel(s.rewardTask);
  Phase wasShowing = Phase::Showing;
  // Moves on only from Showing, so an ad destroyed at the same moment stays Destroyed.
  s.core->phase.compare_exchange_strong(wasShowing, Phase::Used);
  auto hookCopy = hook;
  Post([this, ad = s.ad, core = s.core, hookCopy] {
    if (hookCopy) hookCopy(std::nullopt);
    if (core->phase == Phase::Destroyed) return;
    log.Record("OnAdFullScreenContentClosed", {{"adUnitId", core->unit}}, true);
    ad->OnAdFullScreenContentClosed.Invoke();
  });
  return true;
}

FakeMobileAds::FakeMobileAds() : m_state(std::make_shared<State>()) {}

FakeMobileAds::~FakeMobileAds() {
  // Drop the waiting answers now: they hold ads and game callbacks.
  m_state->thread.Stop();
  // Declared outside the lock's scope so their contents die after it is released: freeing a
  // callback can destroy game objects that call an ad's Destroy, which takes the mutex.
  std::vector<std::pair<double, std::function<void()>>> held;
  std::optional<State::Showing> showing;
  {
    std::lock_guard lock(m_state->mutex);
    held.swap(m_state->held);
    showing.swap(m_state->showing);
  }
}

const CallLog& FakeMobileAds::calls() const { return m_state->log; }
CallLog& FakeMobileAds::calls() { return m_state->log; }
CallbackThread& FakeMobileAds::thread() { return m_state->thread; }
bool FakeMobileAds::WaitIdle(double timeoutSeconds) { return m_state->thread.WaitIdle(timeoutSeconds); }

int FakeMobileAds::pendingLoads() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->pending;
}

void FakeMobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  State* s = m_state.get();
  s->log.Record("Initialize");
  double delay;
  {
    std::lock_guard lock(s->mutex);
    delay = s->initDelay;
  }
  s->Post(
      [s, onComplete = std::move(onComplete)] {
        InitializationStatus status;
        status.adapters["DesktopFakeAdapter"] = AdapterStatus{AdapterState::Ready, "desktop stand-in", 0};
        s->log.Record("OnInitializationComplete", nlohmann::ordered_json::object(), true);
        if (onComplete) onComplete(status);
      },
      delay);
}

void FakeMobileAds::LoadInterstitial(const std::string& adUnitId, const AdRequest&,
                                     InterstitialLoadCallback callback) {
  State* s = m_state.get();
  std::weak_ptr<State> weak = m_state;
  s->log.Record("LoadInterstitial", {{"adUnitId", adUnitId}});
  std::lock_guard lock(s->mutex);
  // Chosen at the request, so scripts changed while the answer waits affect only later loads.
  LoadScript script = s->TakeLoad(adUnitId);
  int response = s->nextResponse++;
  s->ScheduleAnswer(script, [s, weak, adUnitId, script, response, callback = std::move(callback)] {
    if (script.fill) {
      auto ad = std::make_shared<FakeInterstitial>();
      ad->core.unit = adUnitId;
      ad->core.kind = FullScreenKind::Interstitial;
      ad->core.state = weak;
      ad->core.response = "ResponseInfo{ResponseId: desktop-" + std::to_string(response) +
                          ", MediationAdapterClassName: DesktopFakeAdapter}";
      s->log.Record("OnInterstitialLoaded", {{"adUnitId", adUnitId}}, true);
      if (callback) callback(ad, std::nullopt);
    } else {
      s->log.Record("OnInterstitialFailedToLoad", {{"adUnitId", adUnitId}, {"error", ErrorJson(script.error)}},
                    true);
      if (callback) callback(nullptr, script.error);
    }
  });
}

void FakeMobileAds::LoadRewarded(const std::string& adUnitId, const AdRequest&, RewardedLoadCallback callback) {
  State* s = m_state.get();
  std::weak_ptr<State> weak = m_state;
  s->log.Record("LoadRewarded", {{"adUnitId", adUnitId}});
  std::lock_guard lock(s->mutex);
  LoadScript script = s->TakeLoad(adUnitId);
  int response = s->nextResponse++;
  // The unit's show script wins over the default. Queued show scripts are not consulted, since
  // only a show takes them.
  Reward reward = s->defaultShow.reward;
  auto ps = s->showScripts.find(adUnitId);
  if (ps != s->showScripts.end()) reward = ps->second.reward;
  s->ScheduleAnswer(script, [s, weak, adUnitId, script, response, reward, callback = std::move(callback)] {
    if (script.fill) {
      auto ad = std::make_shared<FakeRewarded>();
      ad->core.unit = adUnitId;
      ad->core.kind = FullScreenKind::Rewarded;
      ad->core.state = weak;
      ad->core.response = "ResponseInfo{ResponseId: desktop-" + std::to_string(response) +
                          ", MediationAdapterClassName: DesktopFakeAdapter}";
      ad->reward = reward;
      s->log.Record("OnRewardedLoaded", {{"adUnitId", adUnitId}}, true);
      if (callback) callback(ad, std::nullopt);
    } else {
      s->log.Record("OnRewardedFailedToLoad", {{"adUnitId", adUnitId}, {"error", ErrorJson(script.error)}}, true);
      if (callback) callback(nullptr, script.error);
    }
  });
}

std::shared_ptr<BannerView> FakeMobileAds::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                            AdPosition position) {
  m_state->log.Record("CreateBannerView", {{"adUnitId", adUnitId},
                                           {"width", size.width},
                                           {"height", size.height},
                                           {"position", static_cast<int>(position)}});
  auto banner = std::make_shared<FakeBanner>();
  banner->state = m_state;
  banner->unit = adUnitId;
  banner->size = size;
  banner->position = position;
  std::lock_guard lock(m_state->mutex);
  m_state->banners.push_back(banner);
  return banner;
}

void FakeMobileAds::SetInitializeDelay(double seconds) {
  std::lock_guard lock(m_state->mutex);
  m_state->initDelay = seconds;
}
void FakeMobileAds::SetDefaultLoad(LoadScript script) {
  std::lock_guard lock(m_state->mutex);
  m_state->defaultLoad = std::move(script);
}
void FakeMobileAds::ScriptLoad(const std::string& adUnitId, LoadScript script) {
  std::lock_guard lock(m_state->mutex);
  m_state->loadScripts[adUnitId] = std::move(script);
}
void FakeMobileAds::QueueLoad(const std::string& adUnitId, LoadScript script) {
  std::lock_guard lock(m_state->mutex);
  m_state->loadQueue[adUnitId].push_back(std::move(script));
}
void FakeMobileAds::SetDefaultShow(ShowScript script) {
  std::lock_guard lock(m_state->mutex);
  m_state->defaultShow = std::move(script);
}
void FakeMobileAds::ScriptShow(const std::string& adUnitId, ShowScript script) {
  std::lock_guard lock(m_state->mutex);
  m_state->showScripts[adUnitId] = std::move(script);
}
void FakeMobileAds::QueueShow(const std::string& adUnitId, ShowScript script) {
  std::lock_guard lock(m_state->mutex);
  m_state->showQueue[adUnitId].push_back(std::move(script));
}
// With real time the value is read once, at the show; with a frame clock each Poll reads it, so a
// change also reaches an ad already on screen.
void FakeMobileAds::SetAutoCloseSeconds(double seconds) {
  std::lock_guard lock(m_state->mutex);
  m_state->autoClose = seconds;
}
void FakeMobileAds::SetScreen(float widthPixels, float heightPixels, float density) {
  std::lock_guard lock(m_state->mutex);
  m_state->screenWidth = widthPixels;
  m_state->screenHeight = heightPixels;
  m_state->density = density;
}

// Posts the parked answers, each with its own delay counted from now, and returns how many. The
// list is swapped out first, so loads held from now on wait for the next call.
int FakeMobileAds::ReleaseHeldLoads() {
  std::vector<std::pair<double, std::function<void()>>> held;
  {
    std::lock_guard lock(m_state->mutex);
    held.swap(m_state->held);
  }
  for (auto& [delay, deliver] : held) m_state->thread.Post(std::move(deliver), delay);  // guarded when parked
  return static_cast<int>(held.size());
}

// Set the clock before an ad is shown: ShowFullScreen picks the timing and notes the opening time
// once, at the show.
void FakeMobileAds::UseFrameClock(std::function<double()> clock) {
  std::lock_guard lock(m_state->mutex);
  m_state->frameClock = std::move(clock);
}

// Drives reward and close when a frame clock is set; otherwise does nothing. Take an ad opened at
// 10.0 with a reward after 0.5 and auto close 1.0: a poll at 10.4 does nothing, at 10.6 posts the
// reward, at 11.0 the close. A jump straight to 12.0 posts both, reward first.
void FakeMobileAds::Poll() {
  State* s = m_state.get();
  FullScreenAd* key = nullptr;
  bool reward = false, close = false;
  {
    std::lock_guard lock(s->mutex);
    if (!s->frameClock || !s->showing) return;
    auto& sh = *s->showing;
    double elapsed = s->frameClock() - sh.clockOpenedAt;
    key = sh.ad.get();
    reward = sh.core->kind == FullScreenKind::Rewarded && sh.script.earnReward && !sh.rewarded &&
             elapsed >= sh.script.rewardAfterSeconds;
    close = s->autoClose >= 0.0 && elapsed >= s->autoClose;
  }
  // Through the SDK thread, in the same order as with real-time timing.
  if (reward) s->Post([s, key] { s->FireReward(key); });
  if (close) s->Post([s, key] { s->Close(key); });
}

bool FakeMobileAds::Dismiss() {
  // Recorded first, so the record comes before the closed notice it causes.
  m_state->log.Record("Dismiss");
  return m_state->Close(nullptr);
}

bool FakeMobileAds::ClickAd() {
  std::shared_ptr<FullScreenAd> ad;
  std::string unit;
  {
    std::lock_guard lock(m_state->mutex);
    if (!m_state->showing) return false;
    ad = m_state->showing->ad;
    unit = m_state->showing->info.adUnitId;
  }
  State* s = m_state.get();
  s->Post([s, ad, unit] {
    s->log.Record("OnAdClicked", {{"adUnitId", unit}}, true);
    ad->OnAdClicked.Invoke();
  });
  return true;
}

// Filled as soon as a show is accepted, so it can report an ad whose opened notice has not run
// yet.
std::optional<FullScreenAdInfo> FakeMobileAds::CurrentFullScreenAd() const {
  std::lock_guard lock(m_state->mutex);
  if (!m_state->showing) return std::nullopt;
  return m_state->showing->info;
}

void FakeMobileAds::SetFullScreenHook(std::function<void(const std::optional<FullScreenAdInfo>&)> hook) {
  std::lock_guard lock(m_state->mutex);
  m_state->hook = std::move(hook);
}

// Takes strong references under the lock, then lets it go, because the size getters below lock the
// same mutex.
std::vector<BannerInfo> FakeMobileAds::Banners() const {
  std::vector<std::shared_ptr<BannerView>> live;
  {
    std::lock_guard lock(m_state->mutex);
    for (auto& w : m_state->banners)
      if (auto b = w.lock()) live.push_back(b);
  }
  std::vector<BannerInfo> out;
  for (auto& b : live) {
    auto* fb = static_cast<FakeBanner*>(b.get());
    if (fb->destroyed) continue;
    BannerInfo info;
    info.adUnitId = fb->unit;
    info.position = fb->position;
    info.widthPixels = fb->GetWidthInPixels();
    info.heightPixels = fb->GetHeightInPixels();
    info.loaded = fb->loaded;
    info.visible = fb->loaded && !fb->hidden;
    out.push_back(info);
  }
  return out;
}

// Loads again each living banner that was ever asked to load, hidden ones included. Each takes the
// next script as LoadAd would, so a queued entry is used up.
void FakeMobileAds::RefreshBanners() {
  std::vector<std::shared_ptr<BannerView>> live;
  {
    std::lock_guard lock(m_state->mutex);
    for (auto& w : m_state->banners)
      if (auto b = w.lock()) live.push_back(b);
  }
  for (auto& b : live) {
    auto* fb = static_cast<FakeBanner*>(b.get());
    if (!fb->destroyed && fb->everLoaded) fb->Load("RefreshBanner");
  }
}

}  // namespace sdk
