/*
 * Drives the monsters from a coroutine that polls once per frame; it reads the list afresh each
 * time, so the list may be filled after construction.
 */
#include "Scripts/Other/Spawns.h"

#include "Scripts/Other/Monster.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/platform/Random.h"

namespace Rindle::Other {

Spawns::Spawns() : ieAnim(IEAnim()) {}

// A spawner freed without being disposed must not leave its routine running on the host.
Spawns::~Spawns() { Dispose(); }

bool Spawns::HasPlaying() const {
  for (const auto& m : monsters)
    if (m && m->isPlaying()) return true;
  return false;
}

engine::Coroutine Spawns::IEAnim() {
  while (true) {
    if (!HasPlaying() && !monsters.empty()) {
      // The index relies on the upper bound being left out: three monsters give 0, 1 or 2.
      const int at = engine::Random::Range(0, static_cast<int>(monsters.size()));
      if (Monster* m = monsters[static_cast<size_t>(at)].get()) m->Walk();
    }
    co_await engine::NextFrame{};
  }
}

void Spawns::OnDestroy() {
  ToolsByTovik::IEnumeratorCenter::StopCoroutineTask(ieAnim);
  for (auto& m : monsters)
    if (m) m->Dispose();
  monsters.clear();
}

}  // namespace Rindle::Other
