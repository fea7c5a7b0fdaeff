/*
 * Runs one frame of the engine as a fixed walk through the phases, calling the hooks of each phase
 * in order of priority. The engine's own steps are ordinary entries marked `kernel`, added when
 * the shared state is first touched. Lists must not grow or shrink while a frame is walking them,
 * so during a frame Register parks new hooks in a queue and Unregister marks old ones. RunFrame
 * applies both kinds of change once the last phase is done.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <array>
#include <vector>

#include "World.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/routine/Coroutine.h"
#include "engine/time/Time.h"

namespace engine {

namespace detail {
void ProcessResourceRequests();
}

namespace {

struct HookEntry {
  int id;
  int priority;
  // Unique per registration; it breaks ties, so of two hooks with equal priority the earlier
  // registered runs first.
  std::uint64_t order;
  std::string name;
  FrameLoop::Hook fn;
  bool kernel = false;
  bool removed = false;
};

struct LoopState {
  std::array<std::vector<HookEntry>, static_cast<std::size_t>(FramePhase::Count)> phases;
  std::vector<std::pair<FramePhase, HookEntry>> pendingAdds;
  int nextId = 1;
  std::uint64_t nextOrder = 0;
  std::int64_t frameCount = 0;
  bool inFrame = false;
  FramePhase phase = FramePhase::SceneSwitch;
  bool dirty = false;
};

LoopState& S();

// Keeps the list sorted by priority, then by order. In Routines, where the kernel steps have
// priorities 0 and 1000, a hook of priority 500 lands between them and a later one of priority 0
// lands right after the first.
void Insert(FramePhase phase, HookEntry entry) {
  auto& list = S().phases[static_cast<std::size_t>(phase)];
  auto pos = std::upper_bound(list.begin(), list.end(), entry, [](const HookEntry& a, const HookEntry& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
  });
  list.insert(pos, std::move(entry));
}

// The id and the order number are taken at once, even for a parked hook, so the caller can
// unregister it immediately and it keeps its place among equals. Ids start at 1, which leaves 0
// free to mean "no hook".
int Add(FramePhase phase, int priority, FrameLoop::Hook fn, std::string name, bool kernel) {
  LoopState& s = S();
  HookEntry e{s.nextId++, priority, s.nextOrder++, std::move(name), std::move(fn), kernel, false};
  int id = e.id;
  // A parked hook first runs in the next frame, even if its phase has yet to come in this one.
  if (s.inFrame) {
    s.pendingAdds.emplace_back(phase, std::move(e));
  } else {
    Insert(phase, std::move(e));
  }
  return id;
}

// The `kernel` flag keeps these entries out of reach of Unregister and ClearHooks, so clearing the
// hooks leaves the object lifecycle running.
void RegisterKernelSteps() {
  Add(FramePhase::SceneSwitch, 0,
      [] {
        SceneManager::ProcessPending();
        detail::ProcessResourceRequests();
      },
      "kernel.sceneSwitch", true);
  Add(FramePhase::Start, 0, [] { Lifecycle::RunStart(); }, "kernel.start", true);
  Add(FramePhase::Update, 0, [] { Lifecycle::RunUpdate(); }, "kernel.update", true);
  Add(FramePhase::Routines, 0, [] { CoroutineScheduler::RunAfterUpdate(); }, "kernel.routines", true);
  Add(FramePhase::Routines, 1000, [] { MainThreadQueue::Drain(); }, "kernel.mainThreadQueue", true);
  Add(FramePhase::LateUpdate, 0, [] { Lifecycle::RunLateUpdate(); }, "kernel.lateUpdate", true);
  Add(FramePhase::EndOfFrame, 0, [] { CoroutineScheduler::RunEndOfFrame(); }, "kernel.endOfFrame", true);
  Add(FramePhase::Destroy, 0, [] { Lifecycle::FlushDestroyed(); }, "kernel.destroy", true);
}

LoopState* g_state = nullptr;

LoopState& S() {
  if (!g_state) {
    // g_state must be set before the kernel steps are registered: Add calls S() again, and a null
    // pointer there would recurse without end.
    g_state = new LoopState();
    RegisterKernelSteps();
  }
  return *g_state;
}

// Stops exceptions at the hook, so the rest of the frame still runs. One that escaped would leave
// inFrame set, and RunFrame would refuse each later frame.
void RunHook(const HookEntry& e, FramePhase phase) {
  try {
    e.fn();
  } catch (const std::exception& ex) {
    Log::Error(std::string("Exception in frame hook '") + (e.name.empty() ? "?" : e.name) + "' (" +
               FramePhaseName(phase) + "): " + ex.what());
  } catch (...) {
    Log::Error(std::string("Exception in frame hook '") + (e.name.empty() ? "?" : e.name) + "' (" +
               FramePhaseName(phase) + ")");
  }
}

}  // namespace

const char* FramePhaseName(FramePhase phase) {
  switch (phase) {
    case FramePhase::SceneSwitch: return "SceneSwitch";
    case FramePhase::Input: return "Input";
    case FramePhase::Start: return "Start";
    case FramePhase::Update: return "Update";
    case FramePhase::Routines: return "Routines";
    case FramePhase::Tweens: return "Tweens";
    case FramePhase::Animation: return "Animation";
    case FramePhase::Particles: return "Particles";
    case FramePhase::Physics: return "Physics";
    case FramePhase::LateUpdate: return "LateUpdate";
    case FramePhase::Render: return "Render";
    case FramePhase::EndOfFrame: return "EndOfFrame";
    case FramePhase::Destroy: return "Destroy";
    case FramePhase::Count: break;
  }
  return "?";
}

int FrameLoop::Register(FramePhase phase, int priority, Hook hook, std::string name) {
  if (phase == FramePhase::Count || !hook) {
    Log::Error("FrameLoop::Register: invalid phase or empty hook '" + name + "'");
    return 0;
  }
  return Add(phase, priority, std::move(hook), std::move(name), false);
}

void FrameLoop::Unregister(int id) {
  if (id == 0) return;
  LoopState& s = S();
  for (auto& list : s.phases) {
    for (auto& e : list) {
      if (e.id == id && !e.kernel) {
        // Marked first and erased later: a hook may unregister itself, and its function object
        // must outlive the call that is running it.
        e.removed = true;
        s.dirty = true;
      }
    }
  }
  auto& pend = s.pendingAdds;
  // Parked hooks are in no phase list yet, so they can go at once; one added and removed within
  // the same frame does not run at all.
  pend.erase(std::remove_if(pend.begin(), pend.end(), [id](const auto& p) { return p.second.id == id; }), pend.end());
  if (!s.inFrame) {
    for (auto& list : s.phases) {
      list.erase(std::remove_if(list.begin(), list.end(), [](const HookEntry& e) { return e.removed; }), list.end());
    }
    s.dirty = false;
  }
}

void FrameLoop::RunFrame(double realDeltaSeconds) {
  LoopState& s = S();
  if (s.inFrame) {
    Log::Error("FrameLoop::RunFrame called from inside a frame; ignored");
    return;
  }
  s.inFrame = true;
  // Counted before the hooks run, so they see 1 during the first frame.
  ++s.frameCount;
  Time::BeginFrame(static_cast<float>(realDeltaSeconds));
  for (std::size_t p = 0; p < static_cast<std::size_t>(FramePhase::Count); ++p) {
    s.phase = static_cast<FramePhase>(p);
    auto& list = s.phases[p];
    // Adds are deferred to the end of the frame, so indices stay valid; removals only mark.
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].removed) continue;
      RunHook(list[i], s.phase);
    }
  }
  s.inFrame = false;
  // Outside a frame currentPhase() therefore reads SceneSwitch; inFrame() tells that apart from
  // the real phase.
  s.phase = FramePhase::SceneSwitch;
  if (s.dirty) {
    for (auto& list : s.phases) {
      list.erase(std::remove_if(list.begin(), list.end(), [](const HookEntry& e) { return e.removed; }), list.end());
    }
    s.dirty = false;
  }
  // Inserted after the clean-up, when no list is being walked. Insert restores the order by
  // priority, whatever the order of the queue.
  auto adds = std::move(s.pendingAdds);
  s.pendingAdds.clear();
  for (auto& [phase, e] : adds) Insert(phase, std::move(e));
}

void FrameLoop::RunFrames(int count) {
  for (int i = 0; i < count; ++i) RunFrame(kFixedStep);
}

std::int64_t FrameLoop::frameCount() { return S().frameCount; }
bool FrameLoop::inFrame() { return S().inFrame; }
FramePhase FrameLoop::currentPhase() { return S().phase; }

void FrameLoop::ClearHooks() {
  LoopState& s = S();
  for (auto& list : s.phases) {
    // Mid-frame the hooks are marked, so those that have not run yet are skipped in this frame.
    // Hooks registered after this call are kept.
    if (s.inFrame) {
      for (auto& e : list) {
        if (!e.kernel) e.removed = true;
      }
      s.dirty = true;
    } else {
      list.erase(std::remove_if(list.begin(), list.end(), [](const HookEntry& e) { return !e.kernel; }), list.end());
    }
  }
  s.pendingAdds.clear();
}

}  // namespace engine
