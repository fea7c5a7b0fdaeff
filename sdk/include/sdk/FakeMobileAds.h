#pragma once
// The desktop stand-in of the mobile ads SDK. Answers come from its own thread after a
// scriptable delay of real time. A shown full-screen ad is a labelled placeholder: opened at
// once, closed after autoCloseSeconds of real time or on Dismiss(); drawing it is left to a
// render hook (poll CurrentFullScreenAd() each frame, or register SetFullScreenHook).
#include <memory>
#include <optional>
#include <string>

#include "sdk/CallLog.h"
#include "sdk/CallbackThread.h"
#include "sdk/MobileAds.h"

namespace sdk {

// How one load of an ad unit answers.
struct LoadScript {
  bool fill = true;
  double delaySeconds = 0.05;
  AdError error{3, "No fill."};  // used when fill is false
  bool hold = false;              // answer only at ReleaseHeldLoads() (delay counts from there)
};

// How one show of a full-screen ad goes.
struct ShowScript {
  bool failToShow = false;
  AdError error{0, "The ad failed to show."};
  // Rewarded only: whether watching earns the reward, and when (real seconds after opening,
  // like the end of the video); a Dismiss() before that closes the ad without the reward.
  bool earnReward = true;
  double rewardAfterSeconds = 0.5;
  Reward reward{"coins", 1.0};
  AdValue paid{1000, "USD", 1};
};

enum class FullScreenKind { Interstitial, Rewarded };

struct FullScreenAdInfo {
  FullScreenKind kind = FullScreenKind::Interstitial;
  std::string adUnitId;
  std::string label;  // what the placeholder shows, e.g. "Interstitial ad"
  double openedAt = 0.0;  // SdkClockSeconds() when shown
};

struct BannerInfo {
  std::string adUnitId;
  AdPosition position = AdPosition::Top;
  float widthPixels = 0;
  float heightPixels = 0;
  bool loaded = false;
  bool visible = false;  // loaded and not hidden: what a render hook should draw
};

class FakeMobileAds : public IMobileAds {
 public:
  FakeMobileAds();
  ~FakeMobileAds() override;

  // --- the SDK ---
  void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
  void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                        InterstitialLoadCallback callback) override;
  void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                    RewardedLoadCallback callback) override;
  std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                               AdPosition position) override;

  // --- scripting (any thread) ---
  void SetInitializeDelay(double seconds);
  // Loads of a unit id use, in order: its queued one-shot scripts, its persistent script,
  // the default script.
  void SetDefaultLoad(LoadScript script);
  void ScriptLoad(const std::string& adUnitId, LoadScript script);
  void QueueLoad(const std::string& adUnitId, LoadScript script);
  void SetDefaultShow(ShowScript script);
  void ScriptShow(const std::string& adUnitId, ShowScript script);
  void QueueShow(const std::string& adUnitId, ShowScript script);
  // Real seconds a full-screen placeholder stays up; negative: until Dismiss().
  void SetAutoCloseSeconds(double seconds);
  // Screen size in pixels and pixels per banner unit.
  void SetScreen(float widthPixels, float heightPixels, float density);
  // Deterministic runs: time the placeholder's close and the reward by `clock` (e.g. the
  // engine's unscaled time under a fixed step) instead of real time, checked at each Poll(),
  // which the frame loop calls on the main thread. Set before showing; null returns to real time.
  void UseFrameClock(std::function<double()> clock);
  void Poll();
  // Starts the answers of held loads; returns how many.
  int ReleaseHeldLoads();

  // --- the desktop "screen" (any thread) ---
  // Closes the placeholder on screen (the user's close button); false when none is up.
  bool Dismiss();
  // A tap on the placeholder's ad content: the clicked notice.
  bool ClickAd();
  std::optional<FullScreenAdInfo> CurrentFullScreenAd() const;
  // Called on the SDK's thread when a placeholder appears (info) and goes (nullopt).
  void SetFullScreenHook(std::function<void(const std::optional<FullScreenAdInfo>&)> hook);
  std::vector<BannerInfo> Banners() const;  // live (not destroyed) views, in creation order
  // Every live view loads again with its unit's script, as a periodic refresh would.
  void RefreshBanners();

  // --- observation ---
  const CallLog& calls() const;
  CallLog& calls();
  CallbackThread& thread();
  bool WaitIdle(double timeoutSeconds = 2.0);
  int pendingLoads() const;  // loads whose answer has not been delivered yet

  struct State;  // internal, shared with the ad objects

 private:
  std::shared_ptr<State> m_state;
};

}  // namespace sdk
