#pragma once
// The promotion feed ("/cpv2/svip"): the maker's other apps with their icons and links, and
// the loading-screen slot plan. Mapped from JSON by field name; an absent key leaves its field
// empty, a value of the wrong kind refuses the whole text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PromoIconManager/PromoItemData.h"
#include "PromoIconManager/PromoLoadingData.h"

namespace DorvoFMK {

// The feed without the slot plan.
struct SimplePromoJsonData {
  std::string baseUrl;
  std::vector<PromoJsonGameItem> apps;
  // Derived by Parse.
  std::vector<PromoItemData> games;

  const std::vector<PromoItemData>& Games() const { return games; }
  // games = apps in order, iconUri = baseUrl + icon (plain concatenation, no separator added
  // or removed). A link that is neither https nor a store link is blanked.
  void Parse();
  // nullopt (with `error`) for a text that is not a JSON object of the feed's shape.
  static std::optional<SimplePromoJsonData> FromJson(std::string_view text, std::string* error = nullptr);
};

struct PromoJsonData : SimplePromoJsonData {
  PromoLoadingData loading;  // kept as read; Parse does not expand it

  static std::optional<PromoJsonData> FromJson(std::string_view text, std::string* error = nullptr);
};

}  // namespace DorvoFMK
