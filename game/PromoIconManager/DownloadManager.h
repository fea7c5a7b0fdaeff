#pragma once
// The download queue: at most MAX_THREADS loads run at once, the others wait in arrival order.
// Main thread only. Items are held by shared_ptr while queued or running.
#include <deque>
#include <memory>
#include <vector>

#include "PromoIconManager/LoadableItem.h"

namespace DorvoFMK {

class DownloadManager {
 public:
  static constexpr int MAX_THREADS = 3;

  static DownloadManager* Instance();
  // Drops the instance (and whatever it holds); the next Instance() makes a fresh one.
  static void Reset();

  void Add(std::shared_ptr<LoadableItem> item);
  void OnItemLoaded(LoadableItem* item);

  std::vector<std::shared_ptr<LoadableItem>> loading;
  std::deque<std::shared_ptr<LoadableItem>> queue;

 private:
  void Begin(const std::shared_ptr<LoadableItem>& item);
  void Pump();
  bool m_pumping = false;
};

}  // namespace DorvoFMK
