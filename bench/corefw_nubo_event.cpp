// Touch events are raised for every finger every frame: a raise walks the live listener list
// in place, with no copy of the list and no allocation.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Scripts/Core/EventObject.h"
#include "Scripts/Core/NuboEvent.h"

namespace {

struct Listener {
  int hits = 0;
  void OnTouch(int) { ++hits; }
};

void BM_NuboEventInvoke(benchmark::State& state) {
  std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
  Rindle::NuboEvent<int> e;
  for (auto& l : listeners) e.AddListener({&l, &Listener::OnTouch});
  for (auto _ : state) e.Invoke(1);
  benchmark::DoNotOptimize(listeners.front().hits);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NuboEventInvoke)->Arg(1)->Arg(16)->Arg(200);

void BM_EventObjectInvoke(benchmark::State& state) {
  std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
  Rindle::Core::EventObject table("EventObject");
  int n = 0;
  for (auto& l : listeners)
    table.Bind("touch", Rindle::Core::EventObjectHandler(&l, "h", [&n](Rindle::Core::BaseEvent&) { ++n; }));
  Rindle::Core::BaseEvent evt("touch");
  for (auto _ : state) table.Invoke(evt);
  benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_EventObjectInvoke)->Arg(1)->Arg(16);

}  // namespace
