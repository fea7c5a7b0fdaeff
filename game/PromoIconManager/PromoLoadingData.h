#pragma once
// The loading-screen slot plan of the promotion feed. Nothing in the game's flow asks for it;
// it is read with the feed and can be expanded on demand.
#include <map>
#include <string>
#include <vector>

#include "PromoIconManager/PromoItemData.h"

namespace DorvoFMK {

struct PromoBrandInfo {
  std::vector<int> slot;            // output positions this group fills
  std::vector<std::string> high;    // one of these is always chosen
  std::vector<std::string> random;  // these fill the remaining positions

  // Keys for this group's slots: one of `high` (when any), then a random choice from the rest.
  // When the pool holds fewer keys than the slots need, the list is shorter.
  std::vector<std::string> Get() const;
  void RemoveSelf(const std::string& key);
};

struct PromoLoadingData {
  std::string base_url;
  std::vector<std::string> info;  // "key#…#package#name" per app
  PromoBrandInfo brand1;
  PromoBrandInfo brand2;
  // Derived by Parse: app key -> item.
  std::map<std::string, PromoItemData> items;

  void Parse();
  // One entry per slot of both groups. A slot value outside the array, a key with no `info`
  // line, or a group short of keys leaves that position empty (an item with empty texts).
  std::vector<PromoItemData> GetList() const;
};

}  // namespace DorvoFMK
