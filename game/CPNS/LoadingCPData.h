#pragma once
// The loading-screen promotion list ("/loadingcp/config"), mapped from JSON by field name,
// and one app of it with its icon.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CPNS/CPManager.h"
#include "CPNS/Config.h"
#include "PromoIconManager/Event.h"

namespace engine {
class Sprite;
}

namespace Vessa::CPNS {

struct LoadingCPData {
  std::string status;  // read, not consulted
  std::string baseUrl;
  std::vector<::CPNS::Config::GameItem> games;

  // nullopt (with `error`) for a text that is not a JSON object of this shape.
  static std::optional<LoadingCPData> FromJson(std::string_view text, std::string* error = nullptr);
};

// One app of the list. Its icon comes through the cross-promotion icon queue; OnIconReady is
// raised with the item and the sprite when it arrives. Not copyable: the icon item's event
// refers to it.
class LoadingCPDataItem {
 public:
  LoadingCPDataItem(std::string link, const std::string& iconLink);
  ~LoadingCPDataItem();
  LoadingCPDataItem(const LoadingCPDataItem&) = delete;
  LoadingCPDataItem& operator=(const LoadingCPDataItem&) = delete;

  void OnIconLoaded();

  std::string link;
  std::shared_ptr<engine::Sprite> icon;
  std::shared_ptr<::CPNS::CPManager::IconItem> iconItem;
  DorvoFMK::Event<LoadingCPDataItem*, std::shared_ptr<engine::Sprite>> OnIconReady;
};

}  // namespace Vessa::CPNS
