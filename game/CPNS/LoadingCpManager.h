#pragma once
// The loading-screen promotion's manager: a behaviour on its own scene object, made by the
// first Instance() call and kept across scene loads. Each DoInit downloads the list of apps
// again; their icons come through CPManager's icon queue.
//
// An answer replaces the list only when it is usable (a successful, non-empty answer that
// reads as the list's JSON); anything else leaves the list, the ready flag and the notice as
// they were.
#include <memory>
#include <string>
#include <vector>

#include "CPNS/LoadingCPData.h"
#include "PromoIconManager/Event.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vessa::CPNS {

class LoadingCpManager : public engine::Behaviour {
 public:
  static constexpr const char* SERVER_PATH = "/loadingcp/config?id={0}&p={1}&_cache={2}";
  static constexpr std::size_t MAX_LIST_BYTES = 1024u * 1024u;

  static LoadingCpManager* Instance();
  // The request URL for this run's values; "" while no promotion server is set.
  static std::string SERVER();

  void DoInit();
  // True when the text was usable and replaced the list.
  bool Parse(const std::string& data);

  bool Ready() const { return ready; }
  DorvoFMK::Event<> OnReady;
  std::vector<std::shared_ptr<LoadingCPDataItem>> list;

 protected:
  void OnDestroy() override;

 private:
  engine::Coroutine DownloadList();
  bool ready = false;
  static inline engine::Ref<LoadingCpManager> instance;
};

}  // namespace Vessa::CPNS
