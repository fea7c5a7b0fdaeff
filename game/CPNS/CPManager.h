#pragma once
// The cross-promotion module's manager: a behaviour provided by the scene that hosts the
// promotion views (kept across scene loads once created). It downloads the configuration into
// CPNSData::config, turns icon URLs into sprites through the disk cache with at most
// MAX_THREADS icons in progress, and opens the detail page.
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "CPNS/ICPPage.h"
#include "PromoIconManager/Event.h"
#include "PromoIconManager/LocalFileManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Sprite;
}

namespace CPNS {

class ParentVerify;

class CPManager : public engine::Behaviour {
 public:
  // One icon URL, shared by every view that shows it. Held by the manager for the run.
  class IconItem : public std::enable_shared_from_this<IconItem> {
   public:
    explicit IconItem(std::string url) : id(std::move(url)) {}

    std::string id;
    DorvoFMK::Event<> OnLoaded;
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<DorvoFMK::LocalFileManager::CachedFile> cachedFile;

    bool IsReady() const { return isReady; }
    bool Check() const { return isReady; }
    // The icon could not be had in this run; the item never becomes ready and gives up its
    // place in the queue. Views waiting on OnLoaded keep what their template shows.
    bool IsFailed() const { return failed; }

    void Start();
    void OnIconLoaded(std::shared_ptr<engine::Sprite> spr);

   private:
    bool isReady = false;
    bool failed = false;
  };

  static constexpr const char* SERVER_PATH = "/cpv2/config?id={0}&p={1}&r={2}";
  static constexpr int MAX_THREADS = 3;
  static constexpr std::size_t MAX_CONFIG_BYTES = 1024u * 1024u;

  // The manager of the run, or nullptr when none lives. The title scene brings one each time it
  // is entered; the first one is kept across scene loads and the later ones give way to it,
  // so that its pages and its icons (each fetched once per run) serve every visit.
  static CPManager* Instance() { return instance.get(); }
  // The request URL for this run's values; "" while no promotion server is set.
  static std::string SERVER();

  // Starts the configuration download as a routine on this object; every call a new request.
  void DoInit();
  std::shared_ptr<IconItem> AppendIcon(const std::string& iconUrl);
  void ShowRecDetail();
  void ShowParent();
  // Shows the parents' gate (the template "cp/parentVerify", made once under this object, on
  // top of the other pages) and hands its answer to `callback`; nothing for a null callback.
  void ShowParentVerify(const std::function<void(bool)>& callback);
  void OnLogEvent(const std::string& evtName);

  engine::Ref<ICPPage> forParents;
  engine::Ref<ICPPage> cPDetail;
  engine::Ref<ParentVerify> parentVerify;
  std::deque<std::shared_ptr<IconItem>> iconQueue;
  std::unordered_map<std::string, std::shared_ptr<IconItem>> icons;
  std::vector<std::shared_ptr<IconItem>> workingPool;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Coroutine DownloadConfig();
  // Instantiates `templatePath` under this object once and shows its page.
  void ShowPage(const char* templatePath, engine::Ref<ICPPage>& page);

  static inline engine::Ref<CPManager> instance;
};

}  // namespace CPNS
