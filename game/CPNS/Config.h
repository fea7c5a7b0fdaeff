#pragma once
// The cross-promotion configuration ("/cpv2/config"), mapped from JSON by field name.
//
// An answer is read into a temporary record and checked there. A switched-off answer
// (`status` "off") replaces the kept record as it came, but sets no ready flag and raises no
// notice. Any other answer replaces it only when it is usable: valid JSON of the right shape
// and every position of `reclist` and `list` inside `games`; an unusable answer changes
// nothing, queues no icon and raises nothing, so the pages never see a half-read record.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PromoIconManager/Event.h"

namespace CPNS {

class Config {
 public:
  struct GameItem {
    std::string icon;  // an icon path; after parsing, the absolute icon URL
    std::string link;  // the store link opened on a tap
  };

  struct ConfigData {
    std::string status;
    std::string parentBtn;
    std::string baseUrl;
    std::string hoticon;
    GameItem rec;
    std::vector<int> reclist;
    GameItem newGame;
    GameItem feature;
    std::vector<int> list;
    std::vector<GameItem> games;
    // Derived by Parse.
    std::vector<GameItem> startPageList;
    std::vector<GameItem> detailList;

    // Makes the icon paths absolute, queues the start page's icons (rec, then hoticon) and
    // builds the two page lists. False, with nothing changed or queued, when a position in
    // `reclist` or `list` lies outside `games`.
    bool Parse();
    // nullopt (with `error`) for a text that is not a JSON object of this shape.
    static std::optional<ConfigData> FromJson(std::string_view text, std::string* error = nullptr);
  };

  bool IsReady() const { return isReady; }
  DorvoFMK::Event<> OnReady;
  ConfigData config;

  // Reads a server answer (see above). True when it was usable and replaced the record.
  bool Parse(const std::string& content);

 private:
  bool isReady = false;
};

}  // namespace CPNS
