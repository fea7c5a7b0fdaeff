#pragma once
// Anything the download queue can run: the queue starts it with DoLoad and takes its place
// back when OnLoaded is raised, whatever the outcome.
#include "PromoIconManager/Event.h"

namespace DorvoFMK {

class LoadableItem {
 public:
  virtual ~LoadableItem() = default;

  // Raised with the item once its load has finished (successfully or not).
  Event<LoadableItem*> OnLoaded;

  virtual void DoLoad() = 0;

 protected:
  void LoadedInternal();
};

}  // namespace DorvoFMK
