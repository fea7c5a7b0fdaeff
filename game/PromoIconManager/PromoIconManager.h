#pragma once
// The promotion feed: fetched once per run at start-up from the promotion server, read by the
// side bar once ready. Main thread only; the HTTP client delivers the answer there.
#include <memory>
#include <string>
#include <vector>

#include "PromoIconManager/Event.h"
#include "PromoIconManager/PromoJsonData.h"
#include "PromoIconManager/PromoLoadingData.h"

namespace engine {
class HttpRequest;
}

namespace DorvoFMK {

class PromoIconManager {
 public:
  // Appended to the promotion server's address (PromoServer, off by default).
  static constexpr const char* SERVER_PATH = "/cpv2/svip?app_id={0}&platform={1}&cache={2}";
  static constexpr std::size_t MAX_FEED_BYTES = 1024u * 1024u;

  // Start-up hook; the application calls it once per run after the first scene has loaded
  // (the engine has no registry of such hooks).
  static void AutoLoad();

  static PromoIconManager* Instance();
  static void Reset();

  // The request URL for this run's values; "" while no server address is set.
  static std::string SERVER();

  // Sends the feed request (every call a new one); nothing when no server is set.
  void DoInit();
  bool Ready() const { return ready; }
  // The promoted apps in feed order; empty until ready.
  const std::vector<PromoItemData>& GetMoreApps() const { return jsonData.Games(); }
  void LogEvent(const std::string& eventName);
  // Reads a feed text; a text that does not map leaves everything as it was. True when read.
  bool ParseData(const std::string& source);
  std::vector<PromoItemData> GetLoadingPromo() const { return loadingData.GetList(); }
  // The last feed request sent (nullptr before the first); done once its answer was handled.
  const std::shared_ptr<engine::HttpRequest>& lastRequest() const { return m_request; }

  Event<const std::string&> AnalyticsListener;
  Event<> OnReady;
  PromoLoadingData loadingData;
  PromoJsonData jsonData;

 private:
  bool ready = false;
  std::shared_ptr<engine::HttpRequest> m_request;
};

}  // namespace DorvoFMK
