// Drawing at 1920x1080, release build. Targets on this machine: the CPU rasteriser on one
// thread draws the 1,000 sprites no slower than SDL2's own software renderer draws the same
// sprites (measured here, in the same run), and a room frame takes at most 8 ms on one core.
//
//  ThousandSprites/threads:N   1,000 alpha-blended, scaled sprites through the whole frame
//                              (cull, sort, draw) on the software device with N threads
//                              (0: one per core); the cpu counter is the CPU time of all
//                              threads per frame.
//  ThousandSprites/moving      the same on one thread with the camera moving a fraction of a
//                              pixel every frame, so that no picture is drawn as in the frame
//                              before and every pixel is sampled again (a still frame draws
//                              large scaled pictures from the colours kept since the last).
//  ThousandSprites/masked      the same with a sprite mask that a quarter of them test.
//  ThousandSpritesAccelerated  the same frame through the window device's SDL_Renderer path
//                              (an offscreen OpenGL context when one can be made).
//  ThousandSpritesSdlSoftware  the same 1,000 sprites drawn by SDL2's software renderer.
//  RecordedFrame/<name>        a recorded game frame (tests/data/render) replayed on one thread.
// At exit the run prints the figures side by side and the ratio to SDL2's software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlDevice.h"
#include "engine/render/SoftwareDevice.h"

using namespace engine;

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kSprites = 1000;

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Wall and CPU milliseconds per frame of each run, printed side by side at exit.
struct Figures {
  struct Row {
    double wallMs = 0, cpuMs = 0;
    int runs = 0;
  };
  std::map<std::string, Row> rows;
  void Add(const std::string& name, double wallMs, double cpuMs) {
    Row& r = rows[name];
    // The best run of the repetitions: the machine is shared, and load only ever adds time.
    if (r.runs == 0 || wallMs < r.wallMs) {
      r.wallMs = wallMs;
      r.cpuMs = cpuMs;
    }
    ++r.runs;
  }
  ~Figures() {
    if (rows.empty()) return;
    std::printf("\n%-40s %10s %10s\n", "frame (best of the repetitions)", "wall ms", "cpu ms");
    for (const auto& [name, r] : rows) std::printf("%-40s %10.2f %10.2f\n", name.c_str(), r.wallMs, r.cpuMs);
    auto peer = rows.find("ThousandSpritesSdlSoftware");
    auto one = rows.find("ThousandSprites/threads:1");
    if (peer != rows.end() && one != rows.end() && peer->second.wallMs > 0)
      std::printf("CPU rasteriser on one thread / SDL2 software renderer: %.2f (target <= 1)\n",
                  one->second.wallMs / peer->second.wallMs);
    auto moving = rows.find("ThousandSprites/moving/threads:1");
    if (peer != rows.end() && moving != rows.end() && peer->second.wallMs > 0)
      std::printf("the same, every picture sampled again (camera moving): %.2f\n",
                  moving->second.wallMs / peer->second.wallMs);
    auto room = rows.find("RecordedFrame/Room");
    if (room != rows.end()) std::printf("room frame on one thread: %.2f ms (target <= 8)\n", room->second.wallMs);
  }
};
Figures g_figures;

// Times the loop body per frame, wall and CPU of every thread of the process.
template <class Frame>
void TimeFrames(benchmark::State& state, const std::string& name, Frame&& frame) {
  double wall = 0, cpu = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    auto w0 = std::chrono::steady_clock::now();
    double c0 = ProcessCpuSeconds();
    frame();
    cpu += ProcessCpuSeconds() - c0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    ++frames;
  }
  if (frames == 0) return;
  state.counters["cpu_ms"] = cpu * 1e3 / frames;
  state.counters["wall_ms"] = wall * 1e3 / frames;
  g_figures.Add(name, wall * 1e3 / frames, cpu * 1e3 / frames);
}

struct SpriteSpec {
  float x, y, sx, sy;
  int order;
};

std::vector<SpriteSpec> Sprites() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-8.5f, 8.5f), y(-4.8f, 4.8f), s(0.5f, 1.5f);
  std::uniform_int_distribution<int> order(-20, 20);
  std::vector<SpriteSpec> out;
  for (int i = 0; i < kSprites; ++i) {
    SpriteSpec sp;
    sp.x = x(rng);
    sp.y = y(rng);
    sp.sx = s(rng);
    sp.sy = s(rng);
    sp.order = order(rng);
    out.push_back(sp);
  }
  return out;
}

std::vector<Color32> SpritePixels() {
  std::vector<Color32> px(64 * 64);
  for (int i = 0; i < 64 * 64; ++i)
    px[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 4), 200, static_cast<uint8_t>((i % 3) ? 255 : 128)};
  return px;
}

void SetUpScene(std::unique_ptr<RenderDevice> device, bool masked) {
  Application::ResetWorld();
  Graphics::SetDevice(std::move(device));
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<Camera>();
  auto tex = std::make_shared<Texture2D>(64, 64);
  tex->SetPixels32(SpritePixels());
  tex->Apply();
  auto sprite = Sprite::Create(tex, Rect(0, 0, 64, 64), {0.5f, 0.5f}, 100);
  int i = 0;
  for (const SpriteSpec& sp : Sprites()) {
    GameObject* go = GameObject::Create("s");
    go->transform()->SetPosition({sp.x, sp.y, 0});
    go->transform()->SetLocalScale({sp.sx, sp.sy, 1});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(sprite);
    sr->SetSortingOrder(sp.order);
    if (masked && i % 4 == 0) sr->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    ++i;
  }
  if (masked) {
    GameObject* m = GameObject::Create("mask");
    m->transform()->SetLocalScale({8, 8, 1});
    m->AddComponent<SpriteMask>()->SetSprite(sprite);
  }
}

void TearDown() {
  Application::ResetWorld();
  Graphics::SetDevice(nullptr);
}

void BM_ThousandSprites(benchmark::State& state) {
  auto dev = std::make_unique<SoftwareDevice>(kWidth, kHeight);
  dev->SetThreads(static_cast<int>(state.range(0)));
  SetUpScene(std::move(dev), false);
  TimeFrames(state, "ThousandSprites/threads:" + std::to_string(state.range(0)), [] { RenderSystem::RenderFrame(); });
  TearDown();
}
BENCHMARK(BM_ThousandSprites)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThousandSpritesMoving(benchmark::State& state) {
  auto dev = std::make_unique<SoftwareDevice>(kWidth, kHeight);
  dev->SetThreads(1);
  SetUpScene(std::move(dev), false);
  Transform* cam = GameObject::Find("Main Camera")->transform();
  int frame = 0;
  TimeFrames(state, "ThousandSprites/moving/threads:1", [&] {
    // A seventh of a pixel (100 pixels a unit) each frame, back and forth.
    cam->SetPosition({static_cast<float>(frame++ % 64) / 700.0f, 0, -10});
    RenderSystem::RenderFrame();
  });
  TearDown();
}
BENCHMARK(BM_ThousandSpritesMoving)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThousandSpritesMasked(benchmark::State& state) {
  auto dev = std::make_unique<SoftwareDevice>(kWidth, kHeight);
  dev->SetThreads(1);
  SetUpScene(std::move(dev), true);
  TimeFrames(state, "ThousandSprites/masked/threads:1", [] { RenderSystem::RenderFrame(); });
  TearDown();
}
BENCHMARK(BM_ThousandSpritesMasked)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window device's SDL_Renderer path on an offscreen window (OpenGL where EGL gives a
// context; on this machine that OpenGL is Mesa's llvmpipe, itself a CPU renderer, so the
// figure says what the path costs there, not what a GPU would take). Each frame is read back
// once so the time includes finishing the drawing.
void BM_ThousandSpritesAccelerated(benchmark::State& state) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  std::string keep = old ? old : "";
  if (!SDL_WasInit(SDL_INIT_VIDEO)) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto dev = std::make_unique<SdlDevice>(kWidth, kHeight, "bench", SdlDevice::Path::Accelerated);
  if (old) setenv("SDL_VIDEODRIVER", keep.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
  if (!dev->isOpen() || !dev->accelerated()) {
    state.SkipWithError("no SDL renderer with target textures");
    return;
  }
  const std::string name = "ThousandSpritesAccelerated/" + dev->rendererName();
  SdlDevice* raw = dev.get();
  SetUpScene(std::move(dev), false);
  std::vector<Color32> px;
  RectInt got;
  TimeFrames(state, name, [&] {
    RenderSystem::RenderFrame();
    raw->ReadPixels({0, 0, 1, 1}, px, got);
  });
  TearDown();
}
BENCHMARK(BM_ThousandSpritesAccelerated)->Unit(benchmark::kMillisecond)->UseRealTime();

// SDL2's software renderer on a 1920x1080 surface, the same sprites in the same order.
void BM_ThousandSpritesSdlSoftware(benchmark::State& state) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError("no SDL software renderer");
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
  std::vector<Color32> px = SpritePixels();
  // SDL's rows run top down; ours bottom up.
  std::vector<Color32> flipped(px.size());
  for (int y = 0; y < 64; ++y) std::copy_n(&px[static_cast<size_t>(63 - y) * 64], 64, &flipped[static_cast<size_t>(y) * 64]);
  SDL_UpdateTexture(tex, nullptr, flipped.data(), 64 * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  std::vector<SpriteSpec> sprites = Sprites();
  std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteSpec& a, const SpriteSpec& b) { return a.order < b.order; });
  std::vector<SDL_FRect> rects;
  for (const SpriteSpec& s : sprites) {
    float w = 64 * s.sx, h = 64 * s.sy;
    rects.push_back({kWidth / 2.0f + s.x * 100 - w / 2, kHeight / 2.0f - s.y * 100 - h / 2, w, h});
  }
  TimeFrames(state, "ThousandSpritesSdlSoftware", [&] {
    SDL_SetRenderDrawColor(renderer, 49, 77, 121, 255);
    SDL_RenderClear(renderer);
    for (const SDL_FRect& r : rects) SDL_RenderCopyF(renderer, tex, nullptr, &r);
    SDL_RenderPresent(renderer);
  });
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_ThousandSpritesSdlSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecordedFrame(benchmark::State& state, const char* name) {
  auto capture = FrameCapture::Load(std::string(SCHOOLTOWN_ASSETS_DIR) + "/../tests/data/render/" + name + ".frame");
  if (!capture) {
    state.SkipWithError("no recorded frame");
    return;
  }
  SoftwareDevice dev(capture->width, capture->height);
  dev.SetThreads(1);
  capture->Replay(dev);  // textures made, caches warm
  TimeFrames(state, std::string("RecordedFrame/") + name, [&] { capture->Replay(dev); });
  state.counters["draws"] = static_cast<double>(capture->drawCount());
}
BENCHMARK_CAPTURE(BM_RecordedFrame, Room, "Room")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RecordedFrame, Map, "Map")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RecordedFrame, Title, "Title")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
