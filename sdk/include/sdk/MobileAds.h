#pragma once
// The mobile ads SDK as the game uses it: start-up, banner views, interstitials and rewarded
// ads. Shaped after the SDK's own client API: loads answer through a callback with either an
// ad or an error; ad objects raise their notices through Events.
//
// Threads: every answer and every notice (initialisation complete, load answers, opened,
// closed, failed to show, paid, impression, clicked, reward earned, banner loaded/failed)
// arrives on the SDK's own thread, never on the game's main thread. The calls themselves are
// made from the main thread. Handlers must only set flags or hand work to the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/Event.h"
#include "sdk/Provider.h"

namespace sdk {

struct AdError {
  int code = 0;
  std::string message;
  std::string domain = "com.google.android.gms.ads";
  std::string GetMessage() const { return message; }
  std::string ToString() const;  // {"Code": .., "Message": "..", "Domain": ".."} as text
};

// A fresh request per load; the game sends empty ones.
struct AdRequest {
  std::vector<std::string> keywords;
};

// Revenue of one impression, in micros of the currency.
struct AdValue {
  std::int64_t valueMicros = 0;
  std::string currencyCode = "USD";
  int precision = 0;
};

struct Reward {
  std::string type;
  double amount = 0.0;
};

enum class AdapterState { NotReady, Ready };
struct AdapterStatus {
  AdapterState state = AdapterState::Ready;
  std::string description;
  int latencyMillis = 0;
};
struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapters;
};

// Banner size in density-independent units; FullWidth as the width means the screen's width.
struct AdSize {
  static constexpr int FullWidth = -1;
  int width = 320;
  int height = 50;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Notices shared by every full-screen ad.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  // True while the ad is loaded, not yet shown and not destroyed (an ad shows at most once).
  virtual bool CanShowAd() const = 0;
  // Releases the ad: no notice is raised after it and its handlers are dropped.
  virtual void Destroy() = 0;
  // The response-info text of the load that delivered this ad.
  virtual std::string GetResponseInfo() const = 0;
  virtual std::string GetAdUnitID() const = 0;

  Event<> OnAdFullScreenContentOpened;
  Event<> OnAdFullScreenContentClosed;
  Event<const AdError&> OnAdFullScreenContentFailed;  // failed to show
  Event<const AdValue&> OnAdPaid;
  Event<> OnAdImpressionRecorded;
  Event<> OnAdClicked;
};

class InterstitialAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
 public:
  // userRewardEarned runs on the SDK's thread when the user has earned the reward; it may
  // come before the closed notice, and not at all when the ad is closed early.
  virtual void Show(std::function<void(const Reward&)> userRewardEarned) = 0;
  virtual Reward GetRewardItem() const = 0;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // No notice after it; its handlers are dropped.
  virtual void Destroy() = 0;
  // Size of the view in screen pixels (density times the size in units), also while hidden.
  virtual float GetHeightInPixels() const = 0;
  virtual float GetWidthInPixels() const = 0;
  virtual std::string GetAdUnitID() const = 0;

  Event<> OnBannerAdLoaded;
  Event<const AdError&> OnBannerAdLoadFailed;  // also a failed refresh of a shown banner
  Event<const AdValue&> OnAdPaid;
  Event<> OnAdImpressionRecorded;
  Event<> OnAdClicked;
  Event<> OnAdFullScreenContentOpened;
  Event<> OnAdFullScreenContentClosed;
};

// Exactly one of ad and error is set.
using InterstitialLoadCallback =
    std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;
using RewardedLoadCallback =
    std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;

class IMobileAds {
 public:
  virtual ~IMobileAds() = default;
  // onComplete runs once, on the SDK's thread. A second call only answers again.
  virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
  virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                InterstitialLoadCallback callback) = 0;
  virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                            RewardedLoadCallback callback) = 0;
  // Like the SDK's, a new view appears as soon as its ad has loaded unless Hide() was called;
  // the game hides it right after asking it to load.
  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
};

template <>
std::shared_ptr<IMobileAds> MakeDefault<IMobileAds>();

// The current ads SDK (the desktop fake unless one was set).
inline std::shared_ptr<IMobileAds> MobileAds() { return Provider<IMobileAds>::Get(); }
inline void SetMobileAds(std::shared_ptr<IMobileAds> ads) { Provider<IMobileAds>::Set(std::move(ads)); }

}  // namespace sdk
