#include "PromoIconManager/DownloadManager.h"

#include <algorithm>

namespace DorvoFMK {

namespace {
std::unique_ptr<DownloadManager>& Holder() {
  static std::unique_ptr<DownloadManager> instance;
  return instance;
}
}  // namespace

DownloadManager* DownloadManager::Instance() {
  auto& holder = Holder();
  if (!holder) holder = std::make_unique<DownloadManager>();
  return holder.get();
}

void DownloadManager::Reset() { Holder().reset(); }

void DownloadManager::Add(std::shared_ptr<LoadableItem> item) {
  if (!item) return;
  if (static_cast<int>(loading.size()) > MAX_THREADS - 1) {
    queue.push_back(std::move(item));
    return;
  }
  Begin(item);
}

// The item joins `loading` before DoLoad runs: a load that finishes inside DoLoad (a refused
// URL, a folder that cannot be made) then leaves the list again at once instead of being added
// after its own completion and holding its place for ever.
void DownloadManager::Begin(const std::shared_ptr<LoadableItem>& item) {
  loading.push_back(item);
  item->OnLoaded.Add(this, "OnItemLoaded", [this](LoadableItem* done) { OnItemLoaded(done); });
  item->DoLoad();
}

void DownloadManager::OnItemLoaded(LoadableItem* item) {
  if (!item) return;
  item->OnLoaded.Remove(this, "OnItemLoaded");
  // Keep the item alive until this call returns: it may be running its own completion.
  std::shared_ptr<LoadableItem> keep;
  auto it = std::find_if(loading.begin(), loading.end(), [item](const auto& p) { return p.get() == item; });
  if (it != loading.end()) {
    keep = *it;
    loading.erase(it);
  }
  Pump();
}

// Fills the free places from the queue. Loads that finish at once re-enter through
// OnItemLoaded; the flag turns that into more turns of this loop rather than deeper recursion.
void DownloadManager::Pump() {
  if (m_pumping) return;
  m_pumping = true;
  while (!queue.empty() && static_cast<int>(loading.size()) < MAX_THREADS) {
    auto next = queue.front();
    queue.pop_front();
    Begin(next);
  }
  m_pumping = false;
}

}  // namespace DorvoFMK
