// The drawing family's hot paths: one spray dab of the blackboard's brush (100 x 100 pixels)
// into a 1024 x 1024 painter buffer together with the texture upload that follows it, and the
// colouring board's capture of its screen rectangle written as a PNG into the data folder.
// Targets on this machine (release build): dab and upload <= 0.2 ms; capture and write <= 30 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Scripts/TestingScripts/Paint.h"
#include "engine/core/Application.h"
#include "engine/io/Files.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace {

std::shared_ptr<Rindle::Other::BrushSettings> BoardBrush() {
  auto brush = std::make_shared<Rindle::Other::BrushSettings>();
  brush->Type = Rindle::Other::BrushTypeEnum::Spray;
  brush->ConstantDraw = true;
  brush->ConnectDrawnBrushes = false;
  brush->UseAdditiveColors = true;
  brush->Area = Rindle::Halvo::MyRect(0, 0, 1, 1);
  auto size = std::make_shared<Rindle::Other::BrushSettings::BrushSizeSetting>();
  size->SizeMod = 2;
  size->Alpha = 0.35f;
  size->SprayThickness = 0;
  brush->Sizes = {size};
  return brush;
}

void BM_SprayDabAndUpload(benchmark::State& state) {
  engine::Application::ResetWorld();
  Rindle::Other::Paint paint;
  paint.texWidth = 1024;
  paint.texHeight = 1024;
  paint.paintArae = Rindle::Halvo::MyRect(0, 0, 10, 10);
  paint.brushes = {BoardBrush()};
  paint.Init();
  const engine::Color32 red{255, 0, 0, 255};
  float x = 100;
  for (auto _ : state) {
    paint.DrawSpray(*paint.brushes[0], red, {x, 512});
    paint.textureNeedsUpdate = true;
    paint.UpdateTexture();
    x = x > 900 ? 100 : x + 7;
  }
  benchmark::DoNotOptimize(paint.texPixels.data());
  paint.Dispose();
  engine::Application::ResetWorld();
}
BENCHMARK(BM_SprayDabAndUpload)->Unit(benchmark::kMillisecond);

void BM_CaptureAndWritePng(benchmark::State& state) {
  engine::Application::ResetWorld();
  std::string pattern = (std::filesystem::temp_directory_path() / "schooltown-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data()) || !engine::Files::SetDataFolder(pattern)) {
    state.SkipWithError("no data folder");
    return;
  }
  engine::Graphics::SetDevice(engine::Graphics::CreateDevice("software", 1920, 1080));
  // The board's panel at 1080 lines: about 440 x 350 pixels.
  auto texture = std::make_shared<engine::Texture2D>(2, 2, engine::TextureFormat::RGBA32, false);
  for (auto _ : state) {
    texture->Reinitialize(440, 350);
    texture->ReadPixels(engine::Rect(700, 400, 440, 350), 0, 0);
    texture->Apply();
    auto bytes = texture->EncodeToPNG();
    engine::Files::WriteBytes("涂色画框1.png", bytes);
  }
  engine::Graphics::SetDevice(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
  engine::Application::ResetWorld();
}
BENCHMARK(BM_CaptureAndWritePng)->Unit(benchmark::kMillisecond);

}  // namespace
