#pragma once
// Items of the promotion feed: as read (PromoJsonGameItem) and as offered to the views
// (PromoItemData).
#include <string>

namespace DorvoFMK {

struct PromoJsonGameItem {
  std::string icon;  // path below the feed's baseUrl
  std::string link;  // opened when the app is tapped
  std::string name;  // used in analytics names
};

struct PromoItemData {
  std::string iconUri;      // absolute icon URL
  std::string link;
  std::string name;
  std::string packageName;  // filled by the slot plan only
};

}  // namespace DorvoFMK
