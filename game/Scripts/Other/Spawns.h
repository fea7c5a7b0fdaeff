#pragma once
// Keeps one of its monsters walking at a time: while none walks, a random one starts. Its owner
// fills `monsters` and starts `ieAnim` on the shared routine host; disposing stops the routine
// and disposes the monsters.
#include <memory>
#include <vector>

#include "Scripts/Core/BaseScript.h"
#include "engine/routine/Coroutine.h"

namespace Rindle::Other {

class Monster;

class Spawns : public BaseScript {
 public:
  Spawns();
  ~Spawns() override;

  std::vector<std::shared_ptr<Monster>> monsters;
  engine::Coroutine ieAnim;

  bool HasPlaying() const;
  engine::Coroutine IEAnim();
  void OnDestroy() override;
};

}  // namespace Rindle::Other
