#pragma once
// Game-wide event names written in dotted form.
#include <string_view>

namespace Rindle::Event {

class GameEvent {
 public:
  static constexpr std::string_view MINIGAME_VICTORY = "minigame.victory";
  // Raised under the scene's name followed by this text when a mini-game has loaded.
  static constexpr std::string_view INITCOMPLETE = "init.complete";
};

}  // namespace Rindle::Event
