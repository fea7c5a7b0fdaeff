#pragma once
// One ad with a lifecycle state and an event per transition. The load answer and the ad's
// notices come on the ads SDK's thread, so the state changes and the events they raise run
// there: listeners must not assume the main thread. The state and the disposal flag may be
// read from any thread.
#include <atomic>
#include <memory>
#include <string>

#include "sdk/Event.h"

namespace Rindle::Manager {

enum class AdTypes { Splash = 0, Openad = 1, Inters = 2, Banner = 3 };

enum class AdState {
  None = 0,
  Loading = 1,
  Loaded = 2,
  LoadFaid = 3,
  Showed = 4,
  ShowFaid = 5,
  Hided = 6,
  HideFaid = 7,
  UnLoad = 8,
  Disposable = 9
};

const char* ToString(AdTypes type);
const char* ToString(AdState state);

class IAds {
 public:
  virtual ~IAds() = default;
  virtual const std::string& id() const = 0;
  virtual AdState State() const = 0;
  virtual AdTypes Type() const = 0;
  virtual void Load() = 0;
  virtual void Show() = 0;
  virtual void UnLoad() = 0;
  virtual bool IsComplete() = 0;
  virtual void Dispose() = 0;
};

// Objects are owned through shared_ptr: SDK answers hold them weakly, so an ad dropped by its
// owner is never called back.
class Ads : public IAds, public std::enable_shared_from_this<Ads> {
 public:
  explicit Ads(std::string id);
  ~Ads() override = default;
  Ads(const Ads&) = delete;
  Ads& operator=(const Ads&) = delete;

  const std::string& id() const override { return m_id; }
  AdState State() const override { return m_state.load(); }
  AdTypes Type() const override = 0;
  void Load() override;
  void Show() override = 0;
  void UnLoad() override;
  virtual void HandleOnAdLoaded();
  virtual void HandleOnAdFailedToLoad();
  virtual void HandleOnAdOpened();
  virtual void HandleOnAdClosed();
  virtual void HandOnAdFailedToShow(const std::string& error);
  // Raises onDisposable and enters Disposable the first time only (also when two threads
  // dispose at once).
  virtual void Dispose(bool disposing);
  bool IsComplete() override;
  void Dispose() final;

  bool disposedValue() const { return m_disposedValue.load(); }

  // The hub's test flag, read once on the main thread by the ads manager's start-up: the
  // handlers that log with it run on the SDK's thread.
  static void SetTestMode(bool test) { s_testMode.store(test); }
  static bool TestMode() { return s_testMode.load(); }

  sdk::Event<> onLoaded;
  sdk::Event<> onLoadFaid;
  sdk::Event<> onShowed;
  sdk::Event<> onShowFaid;
  sdk::Event<> onHided;
  sdk::Event<> onUnLoad;
  sdk::Event<> onDisposable;

 protected:
  void SetState(AdState state) { m_state.store(state); }
  // The test-mode log line of a handler: the type's name, then `what`.
  void TestLog(const std::string& what) const;

 private:
  std::string m_id;
  std::atomic<AdState> m_state{AdState::None};
  std::atomic<bool> m_disposedValue{false};
  static inline std::atomic<bool> s_testMode{false};
};

}  // namespace Rindle::Manager
