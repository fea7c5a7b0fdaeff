/*
 * Hands the link check to PromoServer and returns the module's static configuration and events to
 * their empty state.
 */
#include "CPNS/CPNSData.h"

#include "PromoIconManager/PromoServer.h"

namespace CPNS {

bool CPNSData::IsOpenableLink(std::string_view link) { return DorvoFMK::PromoServer::IsOpenableLink(link); }

void CPNSData::Reset() {
  config.OnReady.Clear();
  config = Config();
  OnLogEvent.Clear();
  OnParentVerified.Clear();
}

}  // namespace CPNS
