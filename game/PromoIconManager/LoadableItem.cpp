/*
 * Raises the finished event, through which the download queue frees the item's place.
 */
#include "PromoIconManager/LoadableItem.h"

namespace DorvoFMK {

void LoadableItem::LoadedInternal() {
  if (OnLoaded.empty()) return;
  OnLoaded.Invoke(this);
}

}  // namespace DorvoFMK
