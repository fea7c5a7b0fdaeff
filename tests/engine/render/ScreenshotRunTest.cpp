// A headless run with --screenshot: the scene file is loaded, drawn by the software target
// and its last frame written as PNG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"

using namespace engine;

namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ScreenshotRun, HeadlessRunWritesTheLastFrame) {
  auto root = std::filesystem::temp_directory_path() / ("render_run_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Scenes");
  std::filesystem::create_directories(root / "Resources" / "Atlas");
  // Only the sprite's settings exist: it draws as a placeholder of 400 x 200 pixels.
  std::ofstream(root / "Resources" / "Atlas" / "board.sprite.json") << R"({"size": [400, 200]})";
  Texture2D white(8, 8);
  white.SetPixels32(std::vector<Color32>(64, Color32{255, 255, 255, 255}));
  auto png = white.EncodeToPNG();
  std::ofstream(root / "Resources" / "Atlas" / "Square.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::ofstream(root / "Resources" / "Atlas" / "Square.sprite.json") << R"({"pixelsPerUnit": 8})";
  // Screen 320x180, camera size 5: 18 pixels a unit, the origin at pixel (160, 90).
  std::ofstream(root / "Scenes" / "Shot.json") << R"({
    "name": "Shot",
    "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "fields": {"orthographicSize": 5, "backgroundColor": [0, 0, 1, 1]}}]},
      {"name": "Board", "transform": {"position": [0, 0, 0]},
       "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Atlas/board", "sortingOrder": 3}}]},
      {"name": "Red", "transform": {"position": [-5, -3, 0], "scale": [2, 2, 1]},
       "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Atlas/Square", "color": [1, 0, 0, 1], "sortingOrder": 5}}]},
      {"name": "GreenUnder", "transform": {"position": [-4, -3, 0], "scale": [2, 2, 1]},
       "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Atlas/Square", "color": [0, 1, 0, 1], "sortingOrder": 4}}]},
      {"name": "Mask", "transform": {"position": [5, -3, 0], "scale": [1, 1, 1]},
       "components": [{"type": "SpriteMask", "fields": {"sprite": "Atlas/Square"}}]},
      {"name": "Masked", "transform": {"position": [5, -3, 0], "scale": [3, 3, 1]},
       "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Atlas/Square", "color": [1, 1, 0, 0.5], "maskInteraction": 1}}]},
      {"name": "Ghost", "transform": {"position": [0, 4, 0]},
       "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Atlas/never_drawn", "sortingOrder": 9}}]},
      {"name": "Canvas", "rect": {"sizeDelta": [320, 180]},
       "components": [{"type": "Canvas"}],
       "children": [
         {"name": "Button", "rect": {"anchoredPosition": [100, 60], "sizeDelta": [60, 30]},
          "components": [{"type": "Image", "fields": {"color": [0, 1, 0, 1]}}, {"type": "Button"}]}
       ]}
    ]
  })";
  auto shot = root / "shot.png";
  RegisterCoreTypes(Registry::Default());
  RegisterRenderTypes(Registry::Default());
  InstallRenderModule();
  Resources::SetAssetsRoot(root);
  std::string out = shot.string();
  const char* argv[] = {"schooltown", "--headless", "--frames", "3", "--size", "320x180", "--screenshot", out.c_str()};
  int code = Application::Run(8, const_cast<char**>(argv), "Shot");
  Resources::SetAssetsRoot(SCHOOLTOWN_ASSETS_DIR);
  Graphics::SetDevice(nullptr);
  ASSERT_EQ(code, 0);
  Texture2D img(1, 1);
  ASSERT_TRUE(img.LoadImage(ReadAll(shot)));
  EXPECT_EQ(img.width(), 320);
  EXPECT_EQ(img.height(), 180);
  EXPECT_EQ(img.GetPixel32(2, 2), (Color32{0, 0, 255, 255}));  // background
  // 4 x 2 units of a 17.8 x 10 view: the placeholder covers the centre, not the corner.
  Color32 centre = img.GetPixel32(160 - 30, 90 + 15);
  EXPECT_NE(centre, (Color32{0, 0, 255, 255}));
  EXPECT_EQ(img.GetPixel32(160 + 40, 90), (Color32{0, 0, 255, 255}));
  // Order: red (5) covers green (4) where they overlap, green shows to the right of it.
  EXPECT_EQ(img.GetPixel32(160 - 80, 90 - 54), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(img.GetPixel32(160 - 60, 90 - 54), (Color32{0, 255, 0, 255}));
  // The half-transparent yellow square shows only inside the one-unit mask.
  Color32 inside = img.GetPixel32(160 + 90, 90 - 54);
  EXPECT_NEAR(inside.r, 128, 2);
  EXPECT_NEAR(inside.b, 128, 2);
  EXPECT_EQ(img.GetPixel32(160 + 90 + 18, 90 - 54), (Color32{0, 0, 255, 255}));
  // A sprite path without any file still shows, as a placeholder of 100 x 100 pixels.
  EXPECT_NE(img.GetPixel32(160 + 5, 90 + 72 - 5), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(img.GetPixel32(160 + 12, 90 + 72), (Color32{0, 0, 255, 255}));
  // The button of the overlay canvas.
  EXPECT_EQ(img.GetPixel32(160 + 100, 90 + 60), (Color32{0, 255, 0, 255}));
  std::filesystem::remove_all(root);
}

}  // namespace
