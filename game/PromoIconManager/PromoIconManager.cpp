/*
 * Fetches the promotion feed as text, maps it to data and tells listeners when that data can be
 * used. AutoLoad creates the single instance and calls DoInit, which gets the URL from SERVER and
 * sends the request. A good answer goes to ParseData, which fills jsonData, sets ready and fires
 * OnReady. The instance sits in a function-local static, so it is made on first use, and made anew
 * by the next Instance call after Reset.
 */
#include "PromoIconManager/PromoIconManager.h"

#include "PromoIconManager/PromoServer.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/Platform.h"

namespace DorvoFMK {

namespace {
std::unique_ptr<PromoIconManager>& Holder() {
  static std::unique_ptr<PromoIconManager> instance;
  return instance;
}
}  // namespace

void PromoIconManager::AutoLoad() { Instance()->DoInit(); }

PromoIconManager* PromoIconManager::Instance() {
  auto& holder = Holder();
  if (!holder) holder = std::make_unique<PromoIconManager>();
  return holder.get();
}

void PromoIconManager::Reset() {
  auto& holder = Holder();
  if (holder && holder->m_request) holder->m_request->Cancel();
  holder.reset();
}

std::string PromoIconManager::SERVER() {
  // The feed always asks for the Android list, whatever the platform.
  return PromoServer::Request(SERVER_PATH, {engine::Platform::identifier(), "android", PromoServer::RandomText()});
}

void PromoIconManager::DoInit() {
  const std::string url = SERVER();
  if (url.empty()) {
    engine::Log::Info("promotion feed: no promotion server set, nothing requested");
    return;
  }
  engine::Log::Info(url);
  engine::HttpOptions options;
  options.maxBytes = MAX_FEED_BYTES;
  // The manager lives for the run; Reset cancels the request so the callback never outlives it.
  m_request = engine::Http::GetText(
      url,
      [this](const engine::HttpRequest& request) {
        if (request.ok()) ParseData(request.text());
      },
      options);
}

bool PromoIconManager::ParseData(const std::string& source) {
  engine::Log::Info(source);
  std::string error;
  auto data = PromoJsonData::FromJson(source, &error);
  if (!data) {
    engine::Log::Error("promotion feed not read: " + error);
    return false;
  }
  // The app list is built and ready is set before OnReady fires, so a listener can call
  // GetMoreApps at once.
  jsonData = std::move(*data);
  jsonData.Parse();
  ready = true;
  OnReady.Invoke();
  engine::Log::Info("成功获取到数据");
  return true;
}

void PromoIconManager::LogEvent(const std::string& eventName) {
  // An event without a listener is not kept for later; only the error below is logged.
  if (!AnalyticsListener.empty()) {
    AnalyticsListener.Invoke(eventName);
    return;
  }
  engine::Log::Error("Error! 需要监听 PromoIconManager.Instance.AnalyticsListener");
}

}  // namespace DorvoFMK
