#pragma once
// Static data of the cross-promotion module: the one configuration of the run and the
// module's analytics event, which the views raise with event names and the title screen
// forwards to the analytics facade.
#include <string>
#include <string_view>

#include "CPNS/Config.h"
#include "PromoIconManager/Event.h"

namespace CPNS {

class CPNSData {
 public:
  static inline Config config;
  static inline DorvoFMK::Event<const std::string&> OnLogEvent;
  // Nothing raises or subscribes it.
  static inline DorvoFMK::Event<bool> OnParentVerified;
  // The pages always show their English pictures.
  static constexpr bool IsZh = false;

  // Raises OnLogEvent when it has at least one handler, as the views do.
  static void LogEvent(const std::string& eventName) {
    if (!OnLogEvent.empty()) OnLogEvent.Invoke(eventName);
  }
  // Whether a link from the configuration may be opened (https or a store link). The parser
  // already blanks other links; views check again before opening.
  static bool IsOpenableLink(std::string_view link);

  // A fresh configuration and no handlers (tests; a run never needs it).
  static void Reset();
};

}  // namespace CPNS
