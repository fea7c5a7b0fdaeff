// Preferences write cost, durability included: each Set is a committed, synced transaction.
// The store lives in a scratch folder on the same disk as the working directory (a tmpfs
// would hide the sync cost); BENCH_DATA_DIR overrides it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

// Times writes and reads of a 200 KB string, and writes of a small integer, through the static
// PlayerPrefs store. Each benchmark empties a scratch folder, opens the store in it, runs its
// loop, closes the store and deletes the folder, so no benchmark starts with another's data. The
// folder is also wiped on entry, so BENCH_DATA_DIR must name a directory whose contents may be
// lost.
fs::path BenchFolder() {
  const char* env = std::getenv("BENCH_DATA_DIR");
  fs::path folder = env && *env ? fs::path(env) : fs::current_path() / "bench-prefs-data";
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::string Text(size_t size, char seed) {
  std::string text;
  text.reserve(size);
  for (size_t i = 0; text.size() < size; ++i) {
    text += R"({"objName":"desk)" + std::to_string(i) + R"(","pos":[1.25,3.5,0],"seed":")" + seed + "\"},";
  }
  // The last record may overshoot, so the text is cut to exactly `size` bytes, possibly
  // mid-record; it need not parse as JSON.
  text.resize(size);
  return text;
}

void BM_SetString200KB(benchmark::State& state) {
  fs::path folder = BenchFolder();
  PlayerPrefs::Open(folder);
  const std::string a = Text(200 * 1024, 'a');
  const std::string b = Text(200 * 1024, 'b');
  bool flip = false;
  for (auto _ : state) {
    // Two texts of equal length alternate, starting with b, so each write in the loop changes the
    // stored value.
    PlayerPrefs::SetString("ClassRoominfo", flip ? a : b);
    flip = !flip;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(a.size()));
  PlayerPrefs::Close();
  fs::remove_all(folder);
}
BENCHMARK(BM_SetString200KB)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SetIntSmall(benchmark::State& state) {
  fs::path folder = BenchFolder();
  PlayerPrefs::Open(folder);
  int i = 0;
  for (auto _ : state) PlayerPrefs::SetInt("ComponentFactoryCounter", ++i);
  PlayerPrefs::Close();
  fs::remove_all(folder);
}
BENCHMARK(BM_SetIntSmall)->Unit(benchmark::kMicrosecond);

void BM_GetString200KB(benchmark::State& state) {
  fs::path folder = BenchFolder();
  PlayerPrefs::Open(folder);
  PlayerPrefs::SetString("ClassRoominfo", Text(200 * 1024, 'a'));
  for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetString("ClassRoominfo"));
  PlayerPrefs::Close();
  fs::remove_all(folder);
}
BENCHMARK(BM_GetString200KB)->Unit(benchmark::kMicrosecond);

}  // namespace
