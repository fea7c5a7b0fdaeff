/*
 * Runs the promotion module's shared work. The configuration download hands its answer to
 * CPNSData::config, whose parser and the views ask for icons through AppendIcon. New URLs wait in
 * a first-in, first-out queue; Update moves them into a small working pool, and each finished item
 * tells its views through OnLoaded. Pages and the parents' gate are made from templates on first
 * use, kept under this object and shown again later. One instance serves the whole run, and a
 * duplicate removes itself in Awake.
 */
#include "CPNS/CPManager.h"

#include <algorithm>

#include "CPNS/CPNSData.h"
#include "CPNS/ParentVerify.h"
#include "PromoIconManager/PromoServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/Platform.h"

namespace CPNS {

// ---------------------------------------------------------------------------------------------
// IconItem

void CPManager::IconItem::Start() {
  cachedFile = DorvoFMK::LocalFileManager::Instance()->Get(id);
  // The callback may run after this call has returned, so it holds only a weak reference and does
  // nothing once the item is gone.
  std::weak_ptr<IconItem> self = weak_from_this();
  cachedFile->GetIcon([self](std::shared_ptr<engine::Sprite> spr) {
    auto item = self.lock();
    if (!item) return;
    if (!spr) {
      // OnLoaded is not raised on failure; the flag alone lets Update free the place in the pool.
      item->failed = true;
      return;
    }
    item->OnIconLoaded(std::move(spr));
  });
}

void CPManager::IconItem::OnIconLoaded(std::shared_ptr<engine::Sprite> spr) {
  // Flag and sprite are set before the event because handlers read the sprite as soon as they are
  // called.
  isReady = true;
  sprite = std::move(spr);
  OnLoaded.Invoke();
}

// ---------------------------------------------------------------------------------------------
// CPManager

std::string CPManager::SERVER() {
  // Every platform other than Android is reported as "ios".
  const char* platform = engine::Platform::platform() == engine::RuntimePlatform::Android ? "android" : "ios";
  return DorvoFMK::PromoServer::Request(SERVER_PATH,
                                        {engine::Platform::identifier(), platform, DorvoFMK::PromoServer::RandomText()});
}

void CPManager::Awake() {
  if (CPManager* kept = instance.get(); kept && kept != this && !kept->gameObject()->isDestroying()) {
    // The title scene was entered again: the manager kept since the first visit stays.
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

void CPManager::Start() {
  CPNSData::OnLogEvent.Add(this, "OnLogEvent", [this](const std::string& name) { OnLogEvent(name); });
}

void CPManager::OnDestroy() {
  // The event is static and outlives this object.
  CPNSData::OnLogEvent.RemoveOwner(this);
  // A duplicate destroyed by Awake also comes through here and must not clear the reference to the
  // manager that was kept.
  if (instance.get() == this) instance = nullptr;
}

void CPManager::Update() {
  // With MAX_THREADS at 3 the test is size <= 2, so a third item may still enter. With five icons
  // queued and an empty pool, one frame starts three and leaves two waiting. Items that finish
  // inside Start hold their place until the erase below, so a frame never starts more than three.
  while (static_cast<int>(workingPool.size()) <= MAX_THREADS - 1 && !iconQueue.empty()) {
    auto item = iconQueue.front();
    iconQueue.pop_front();
    workingPool.push_back(item);
    item->Start();
  }
  // Icons that arrived (also those served from the cache inside Start) and icons that failed
  // leave the pool; a failed one would otherwise hold its place for the rest of the run.
  std::erase_if(workingPool, [](const auto& item) { return item->IsReady() || item->IsFailed(); });
}

void CPManager::DoInit() { StartCoroutine(DownloadConfig()); }

engine::Coroutine CPManager::DownloadConfig() {
  const std::string url = SERVER();
  if (url.empty()) {
    engine::Log::Info("cross promotion: no promotion server set, nothing requested");
    co_return;
  }
  engine::HttpOptions options;
  options.maxBytes = MAX_CONFIG_BYTES;
  std::shared_ptr<engine::HttpRequest> request = engine::Http::GetText(url, {}, options);
  while (!request->isDone()) co_await engine::NextFrame{};
  // Only a 2xx answer carries a body; an error page is never read as a configuration.
  if (request->ok()) {
    // The result is not needed here: Parse logs a refused answer itself and raises OnReady for a
    // usable one.
    CPNSData::config.Parse(request->text());
  } else {
    engine::Log::Error(request->error());
  }
}

std::shared_ptr<CPManager::IconItem> CPManager::AppendIcon(const std::string& iconUrl) {
  auto it = icons.find(iconUrl);
  // A known URL gives back the same item whatever its state, even failed, so a URL is queued only
  // once. Callers must test IsReady before they subscribe, since OnLoaded may already have been
  // raised.
  if (it != icons.end()) return it->second;
  auto item = std::make_shared<IconItem>(iconUrl);
  icons.emplace(iconUrl, item);
  iconQueue.push_back(item);
  return item;
}

// `page` refers to the manager's own member, so storing the new page there lets the next call
// reuse it. On either error it stays empty and the next call tries again.
void CPManager::ShowPage(const char* templatePath, engine::Ref<ICPPage>& page) {
  if (!page) {
    auto tpl = engine::Resources::Load<engine::GameObject>(templatePath);
    if (!tpl) {
      engine::Log::Error(std::string("cross promotion: no template ") + templatePath);
      return;
    }
    engine::GameObject* go = engine::Object::Instantiate(tpl.get(), transform());
    ICPPage* found = go ? go->GetComponent<ICPPage>() : nullptr;
    if (!found) {
      engine::Log::Error(std::string("cross promotion: template without a page: ") + templatePath);
      if (go) engine::Object::Destroy(go);
      return;
    }
    page = found;
  } else if (auto* component = dynamic_cast<engine::Component*>(page.get())) {
    component->transform()->SetAsLastSibling();
  }
  page->Show();
}

void CPManager::ShowRecDetail() { ShowPage("cp/recdetail", cPDetail); }

void CPManager::ShowParent() { ShowPage("cp/forParents", forParents); }

void CPManager::ShowParentVerify(const std::function<void(bool)>& callback) {
  if (!callback) return;
  if (!parentVerify) {
    auto tpl = engine::Resources::Load<engine::GameObject>("cp/parentVerify");
    engine::GameObject* go = tpl ? engine::Object::Instantiate(tpl.get(), transform()) : nullptr;
    ParentVerify* gate = go ? go->GetComponent<ParentVerify>() : nullptr;
    if (!gate) {
      // Without the gate no link may open.
      engine::Log::Error("cross promotion: no parents' gate at cp/parentVerify");
      if (go) engine::Object::Destroy(go);
      // Answering false at once means the caller still gets its answer when no gate can be shown.
      callback(false);
      return;
    }
    parentVerify = gate;
  }
  // ShowPage moves reused pages to the end of the sibling order, so a kept gate has to be moved
  // behind them again to be drawn on top.
  parentVerify->transform()->SetAsLastSibling();
  parentVerify->Show(callback);
}

void CPManager::OnLogEvent(const std::string& evtName) {
  engine::Log::Info("Log:" + evtName);
  // A count of 1 means the manager's own handler from Start is the only one, so the event name
  // gets no further than the log.
  if (CPNSData::OnLogEvent.Count() == 1) engine::Log::Error("##Error##:需要监听CPNSData.OnLogEvent,记录Firebase");
}

}  // namespace CPNS
