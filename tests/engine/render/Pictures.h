#pragma once
// Pictures for drawing tests: reference frames kept under tests/data/render, a scene that
// goes through every way the devices draw, and a per-pixel comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace render_test {

using namespace engine;

inline std::string DataPath(const std::string& name) { return std::string(SCHOOLTOWN_TEST_DATA) + "/render/" + name; }

// Bottom-up pixels of a PNG; empty when the file is missing or not a picture.
inline std::vector<Color32> LoadPng(const std::string& path, int& w, int& h) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Color32> px;
  if (bytes.empty() || !DecodePixels(bytes.data(), bytes.size(), w, h, px)) px.clear();
  return px;
}

struct Difference {
  int worst = 0;        // largest difference of one channel
  double mean = 0;      // mean over all channels of all pixels
  double over = 0;      // fraction of pixels with a channel off by more than the threshold
  bool sameSize = false;
};

inline Difference Compare(const std::vector<Color32>& a, const std::vector<Color32>& b, int threshold) {
  Difference d;
  d.sameSize = a.size() == b.size() && !a.empty();
  if (!d.sameSize) return d;
  double sum = 0;
  size_t over = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int m = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b),
                      std::abs(a[i].a - b[i].a)});
    sum += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) +
           std::abs(a[i].a - b[i].a);
    d.worst = std::max(d.worst, m);
    if (m > threshold) ++over;
  }
  d.mean = sum / (4.0 * a.size());
  d.over = static_cast<double>(over) / a.size();
  return d;
}

inline std::ostream& operator<<(std::ostream& os, const Difference& d) {
  return os << "worst " << d.worst << ", mean " << d.mean << ", " << d.over * 100 << "% over the threshold";
}

// Keeps a picture that failed a comparison where it can be looked at, and says where.
inline std::string KeepForInspection(const std::string& name, int w, int h, const std::vector<Color32>& px) {
  std::string path = ::testing::TempDir() + "render_" + name + ".png";
  WritePng(path, w, h, px.data());
  return path;
}

// SCHOOLTOWN_UPDATE_RENDER_REFERENCES=1 rewrites the reference pictures from the CPU rasteriser
// instead of comparing: for a deliberate change of what is drawn, never to make a test pass.
inline bool UpdatingReferences() {
  const char* v = std::getenv("SCHOOLTOWN_UPDATE_RENDER_REFERENCES");
  return v && std::string(v) == "1";
}

// One frame that draws through every path of the devices: textures at their own size on and
// off the pixel grid, scaled up and down with both filters, with transparency, tinted,
// additive and opaque blending, rotated and flipped, vertex colours, repeating textures,
// viewport clipping, masks inside and outside with several bits and an alpha cut-off, a
// render texture drawn into and sampled, far-off, degenerate and out-of-range geometry.
struct PathsScene {
  static constexpr int kWidth = 320, kHeight = 200;
  std::shared_ptr<Texture2D> opaque, soft, point, repeat, round;
  std::shared_ptr<RenderTexture> target;

  PathsScene() {
    opaque = Make(16, 16, FilterMode::Bilinear, TextureWrapMode::Clamp, [](int x, int y) {
      return Color32{static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16),
                     static_cast<uint8_t>(((x / 4 + y / 4) % 2) ? 230 : 40), 255};
    });
    soft = Make(32, 32, FilterMode::Bilinear, TextureWrapMode::Clamp, [](int x, int y) {
      float dx = x - 15.5f, dy = y - 15.5f;
      float r = std::sqrt(dx * dx + dy * dy);
      uint8_t a = r > 14 ? 0 : static_cast<uint8_t>(255 - r * 12);
      return Color32{static_cast<uint8_t>(200 + x), static_cast<uint8_t>(60 + y * 4), 90, a};
    });
    point = Make(8, 8, FilterMode::Point, TextureWrapMode::Clamp, [](int x, int y) {
      return Color32{static_cast<uint8_t>((x + y) % 2 ? 255 : 0), 120, static_cast<uint8_t>(x * 30), 255};
    });
    repeat = Make(8, 8, FilterMode::Bilinear, TextureWrapMode::Repeat, [](int x, int y) {
      return Color32{static_cast<uint8_t>(x * 32), 200, static_cast<uint8_t>(y * 32), static_cast<uint8_t>(128 + x * 16)};
    });
    round = Make(16, 16, FilterMode::Bilinear, TextureWrapMode::Clamp, [](int x, int y) {
      float dx = x - 7.5f, dy = y - 7.5f;
      return Color32{255, 255, 255, static_cast<uint8_t>(std::max(0.0f, 255 - std::sqrt(dx * dx + dy * dy) * 32))};
    });
    target = std::make_shared<RenderTexture>(48, 48);
  }

  template <class Fn>
  static std::shared_ptr<Texture2D> Make(int w, int h, FilterMode f, TextureWrapMode wrap, Fn&& fn) {
    auto t = std::make_shared<Texture2D>(w, h);
    std::vector<Color32> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = fn(x, y);
    t->SetPixels32(px);
    t->Apply();
    t->SetFilterMode(f);
    t->SetWrapMode(wrap);
    return t;
  }

  static void Quad(RenderDevice& d, float x0, float y0, float x1, float y1, Color32 c, const Texture* t,
                   BlendMode blend = BlendMode::Alpha, MaskTest mask = MaskTest::None, uint8_t bits = 0xFF,
                   float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    RenderVertex v[4] = {{{x0, y0}, {u0, v0}, c}, {{x1, y0}, {u1, v0}, c}, {{x1, y1}, {u1, v1}, c}, {{x0, y1}, {u0, v1}, c}};
    uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    DrawState st;
    st.texture = t;
    st.blend = blend;
    st.mask = mask;
    st.maskBits = bits;
    d.DrawTriangles(v, 4, idx, 6, st);
  }

  void Draw(RenderDevice& d) const {
    const Color32 white{255, 255, 255, 255};
    if (d.width() != kWidth || d.height() != kHeight) d.SetScreenSize(kWidth, kHeight);
    d.BeginFrame();
    d.SetViewport({0, 0, kWidth, kHeight});
    d.Clear({70, 110, 160, 255});
    // Own size: on the grid, then a quarter and a half pixel off it.
    Quad(d, 8, 8, 24, 24, white, opaque.get());
    Quad(d, 30.25f, 8.5f, 46.25f, 24.5f, white, opaque.get());
    // Scaled up four times, down to half, a point-filtered texture scaled up.
    Quad(d, 50, 8, 114, 72, white, opaque.get());
    Quad(d, 120, 8, 128, 16, white, opaque.get());
    Quad(d, 134, 8, 166, 40, white, point.get());
    // Transparency scaled up (edges filter against transparent texels), tinted, additive, opaque.
    Quad(d, 150, 20, 246, 116, white, soft.get());
    Quad(d, 270, 8, 310, 48, {255, 128, 64, 200}, opaque.get());
    Quad(d, 60, 40, 140, 90, {200, 50, 50, 128}, nullptr, BlendMode::Additive);
    Quad(d, 100, 30, 148, 60, {255, 255, 255, 160}, soft.get(), BlendMode::Additive);
    Quad(d, 280, 60, 300, 80, {10, 200, 10, 100}, nullptr, BlendMode::Opaque);
    Quad(d, 10, 30, 40, 60, {255, 255, 0, 128}, nullptr);
    // Rotated by 30 degrees; a triangle with a colour per corner; flipped; repeating.
    {
      const float c = std::cos(0.5236f), s = std::sin(0.5236f), cx = 40, cy = 105, r = 22;
      RenderVertex v[4];
      Vector2 corners[4] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}}, uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int i = 0; i < 4; ++i)
        v[i] = {{cx + corners[i].x * c - corners[i].y * s, cy + corners[i].x * s + corners[i].y * c}, uv[i], white};
      uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
      DrawState st;
      st.texture = opaque.get();
      d.DrawTriangles(v, 4, idx, 6, st);
    }
    {
      RenderVertex v[3] = {{{80, 90}, {0, 0}, {255, 0, 0, 220}}, {{150, 95}, {0, 0}, {0, 255, 0, 220}},
                           {{110, 140}, {0, 0}, {0, 0, 255, 120}}};
      uint32_t idx[3] = {0, 1, 2};
      d.DrawTriangles(v, 3, idx, 3, DrawState{});
    }
    Quad(d, 250, 90, 282, 122, white, soft.get(), BlendMode::Alpha, MaskTest::None, 0xFF, 1, 0, 0, 1);
    Quad(d, 200, 120, 248, 168, white, repeat.get(), BlendMode::Alpha, MaskTest::None, 0xFF, -0.5f, 0, 2.5f, 3);
    // A sliced panel: nine quads over shared vertices, half transparent, so an edge drawn twice
    // would show.
    {
      std::vector<RenderVertex> v;
      const float xs[4] = {160, 166, 184, 190}, ys[4] = {130, 136, 150, 156};
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) v.push_back({{xs[i], ys[j]}, {i / 3.0f, j / 3.0f}, {255, 255, 255, 128}});
      std::vector<uint32_t> idx;
      for (uint32_t j = 0; j < 3; ++j)
        for (uint32_t i = 0; i < 3; ++i) {
          uint32_t a = j * 4 + i;
          idx.insert(idx.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
        }
      DrawState st;
      st.texture = opaque.get();
      d.DrawTriangles(v.data(), v.size(), idx.data(), idx.size(), st);
    }
    // Clipped to a viewport.
    d.SetViewport({262, 100, 40, 40});
    Quad(d, 250, 90, 320, 160, {255, 255, 255, 140}, opaque.get());
    d.Clear({0, 0, 0, 255});
    d.SetViewport({292, 130, 40, 40});
    Quad(d, 250, 90, 320, 160, {40, 40, 255, 200}, nullptr);
    d.SetViewport({0, 0, kWidth, kHeight});
    // Masks: a round one with a cut-off on bit 1, a rectangle on bit 2.
    d.ClearMask();
    d.DrawMask(nullptr, 0, nullptr, 0, nullptr, 0, 1);
    {
      RenderVertex v[4] = {{{8, 146}, {0, 0}, white}, {{56, 146}, {1, 0}, white}, {{56, 194}, {1, 1}, white}, {{8, 194}, {0, 1}, white}};
      uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
      d.DrawMask(v, 4, idx, 6, round.get(), 0.5f, 1);
      RenderVertex r[4] = {{{40, 160}, {0, 0}, white}, {{92, 160}, {1, 0}, white}, {{92, 188}, {1, 1}, white}, {{40, 188}, {0, 1}, white}};
      d.DrawMask(r, 4, idx, 6, nullptr, 0, 2);
    }
    Quad(d, 0, 140, 100, 200, white, opaque.get(), BlendMode::Alpha, MaskTest::Inside, 1);
    Quad(d, 0, 140, 100, 200, {255, 255, 255, 100}, nullptr, BlendMode::Alpha, MaskTest::Outside, 2);
    Quad(d, 30, 150, 70, 199, {255, 0, 255, 160}, soft.get(), BlendMode::Alpha, MaskTest::Inside, 3);
    // A render texture: drawn into with its own clear, then drawn scaled and at its own size.
    d.SetTarget(target.get());
    d.Clear({0, 0, 0, 0});
    Quad(d, 0, 0, 48, 48, white, soft.get());
    Quad(d, 10, 10, 30, 38, {0, 0, 255, 128}, nullptr);
    d.SetTarget(nullptr);
    Quad(d, 104, 146, 152, 194, white, target.get());
    Quad(d, 250, 150, 298, 198, {255, 255, 255, 200}, target.get());
    // Far off the screen on every side, a sliver, a zero-area triangle, bad indices.
    Quad(d, -1e7f, -1e7f, 1e7f, 1e7f, {255, 255, 255, 24}, nullptr);
    Quad(d, -10, -10, 12, 6, {0, 0, 0, 200}, opaque.get());
    Quad(d, 310, 190, 330, 210, {255, 0, 0, 255}, nullptr);
    {
      RenderVertex v[4] = {{{160, 60}, {0, 0}, white}, {{300, 61.5f}, {1, 0}, white}, {{160, 62}, {0, 1}, white},
                           {{200, 70}, {1, 1}, white}};
      uint32_t idx[9] = {0, 1, 2, 0, 0, 3, 0, 1, 7};
      DrawState st;
      st.texture = opaque.get();
      d.DrawTriangles(v, 4, idx, 9, st);
    }
    d.EndFrame();
  }
};

}  // namespace render_test
