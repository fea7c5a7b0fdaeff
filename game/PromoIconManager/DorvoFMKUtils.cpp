/*
 * Passes the start-up hook on to the shared icon cache; repeat calls do nothing.
 */
#include "PromoIconManager/DorvoFMKUtils.h"

#include "PromoIconManager/LocalFileManager.h"

namespace DorvoFMK {

void DorvoFMKUtils::Init() { LocalFileManager::Instance()->DoInit(); }

}  // namespace DorvoFMK
