// Frame time of 1,000 sprites drawn into the software target at 1920x1080 (the Time column
// is the time of one whole frame: clear, cull, sort, draw). Arg 1 adds a sprite mask that a
// quarter of the sprites are tested against.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareDevice.h"

using namespace engine;

namespace {

void SetUpScene(int count, bool masked) {
  Application::ResetWorld();
  Graphics::SetDevice(std::make_unique<SoftwareDevice>(1920, 1080));
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<Camera>();
  auto tex = std::make_shared<Texture2D>(64, 64);
  std::vector<Color32> px(64 * 64);
  for (int i = 0; i < 64 * 64; ++i) px[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 4), 200,
                                             static_cast<uint8_t>((i % 3) ? 255 : 128)};
  tex->SetPixels32(px);
  tex->Apply();
  auto sprite = Sprite::Create(tex, Rect(0, 0, 64, 64), {0.5f, 0.5f}, 100);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-8.5f, 8.5f), y(-4.8f, 4.8f), s(0.5f, 1.5f);
  std::uniform_int_distribution<int> order(-20, 20);
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create("s");
    go->transform()->SetPosition({x(rng), y(rng), 0});
    go->transform()->SetLocalScale({s(rng), s(rng), 1});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(sprite);
    sr->SetSortingOrder(order(rng));
    if (masked && i % 4 == 0) sr->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
  }
  if (masked) {
    GameObject* m = GameObject::Create("mask");
    m->transform()->SetLocalScale({8, 8, 1});
    m->AddComponent<SpriteMask>()->SetSprite(sprite);
  }
}

void BM_ThousandSprites(benchmark::State& state) {
  SetUpScene(1000, state.range(0) != 0);
  for (auto _ : state) RenderSystem::RenderFrame();
  state.counters["sprites"] = 1000;
  Application::ResetWorld();
  Graphics::SetDevice(nullptr);
}
BENCHMARK(BM_ThousandSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
