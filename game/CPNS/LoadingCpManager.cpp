#include "CPNS/LoadingCpManager.h"

#include "PromoIconManager/PromoServer.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/Platform.h"

namespace Vessa::CPNS {

LoadingCpManager* LoadingCpManager::Instance() {
  if (!instance) {
    engine::GameObject* go = engine::GameObject::Create("LoadingCPManager");
    engine::Object::DontDestroyOnLoad(go);
    instance = go->AddComponent<LoadingCpManager>();
  }
  return instance.get();
}

void LoadingCpManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

std::string LoadingCpManager::SERVER() {
  const char* platform = engine::Platform::platform() == engine::RuntimePlatform::Android ? "android" : "ios";
  return DorvoFMK::PromoServer::Request(SERVER_PATH,
                                        {engine::Platform::identifier(), platform, DorvoFMK::PromoServer::RandomText()});
}

void LoadingCpManager::DoInit() { StartCoroutine(DownloadList()); }

engine::Coroutine LoadingCpManager::DownloadList() {
  const std::string url = SERVER();
  if (url.empty()) {
    engine::Log::Info("loading-screen promotion: no promotion server set, nothing requested");
    co_return;
  }
  engine::HttpOptions options;
  options.maxBytes = MAX_LIST_BYTES;
  std::shared_ptr<engine::HttpRequest> request = engine::Http::GetText(url, {}, options);
  while (!request->isDone()) co_await engine::NextFrame{};
  // Only a 2xx answer is read; the client never hands out the body of an error answer.
  if (request->ok()) {
    Parse(request->text());
  } else {
    engine::Log::Error(request->error());
  }
}

bool LoadingCpManager::Parse(const std::string& data) {
  // Every answer read starts a new list: an empty or unreadable one leaves it empty (and the
  // ready flag as it was), so the loading screen never shows apps of an earlier answer.
  list.clear();
  if (data.empty()) return false;
  std::string error;
  auto parsed = LoadingCPData::FromJson(data, &error);
  if (!parsed) {
    engine::Log::Error("loading-screen promotion list not read: " + error);
    return false;
  }
  std::vector<std::shared_ptr<LoadingCPDataItem>> next;
  for (const auto& game : parsed->games) {
    next.push_back(std::make_shared<LoadingCPDataItem>(DorvoFMK::PromoServer::SafeLink(game.link),
                                                       parsed->baseUrl + game.icon));
  }
  list = std::move(next);
  ready = true;
  OnReady.Invoke();
  return true;
}

}  // namespace Vessa::CPNS
