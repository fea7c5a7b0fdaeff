#include "engine/render/SoftwareDevice.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Vertices are snapped to 1/256 pixel and edge functions evaluated in 64-bit integers, so
// two triangles sharing an edge agree exactly on which pixels it owns.
constexpr int kSubBits = 8;
constexpr int64_t kSub = 1 << kSubBits;

struct FixedVertex {
  int64_t x, y;
};

inline bool IsTopLeft(int64_t dx, int64_t dy) { return dy < 0 || (dy == 0 && dx < 0); }

inline uint8_t Mul8(int a, int b) { return static_cast<uint8_t>((a * b + 127) / 255); }

inline void BlendPixel(Color32& dst, Color32 src, BlendMode mode) {
  if (mode == BlendMode::Opaque) {
    dst = src;
    return;
  }
  int a = src.a;
  if (a == 0) return;
  if (mode == BlendMode::Additive) {
    dst.r = static_cast<uint8_t>(std::min(255, dst.r + Mul8(src.r, a)));
    dst.g = static_cast<uint8_t>(std::min(255, dst.g + Mul8(src.g, a)));
    dst.b = static_cast<uint8_t>(std::min(255, dst.b + Mul8(src.b, a)));
    dst.a = static_cast<uint8_t>(std::min(255, dst.a + a));
    return;
  }
  if (a == 255) {
    dst = src;
    return;
  }
  int ia = 255 - a;
  dst.r = static_cast<uint8_t>((src.r * a + dst.r * ia + 127) / 255);
  dst.g = static_cast<uint8_t>((src.g * a + dst.g * ia + 127) / 255);
  dst.b = static_cast<uint8_t>((src.b * a + dst.b * ia + 127) / 255);
  dst.a = static_cast<uint8_t>(a + (dst.a * ia + 127) / 255);
}

// Calls pixel(x, y, b0, b1, b2) for every covered pixel centre, with barycentric weights.
template <class PixelFn>
void ForEachCovered(const RasterTarget& target, const RectInt& clip, const RenderVertex& v0, const RenderVertex& v1,
                    const RenderVertex& v2, PixelFn&& pixel) {
  auto snap = [](Vector2 p) {
    // Far-off vertices are clamped so the integer edge functions cannot overflow.
    auto c = [](float f) { return static_cast<int64_t>(std::lround(Mathf::Clamp(f, -1e6f, 1e6f) * kSub)); };
    return FixedVertex{c(p.x), c(p.y)};
  };
  FixedVertex p[3] = {snap(v0.position), snap(v1.position), snap(v2.position)};
  int order[3] = {0, 1, 2};
  int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
  if (area == 0) return;
  if (area < 0) {
    std::swap(p[1], p[2]);
    std::swap(order[1], order[2]);
    area = -area;
  }
  int minX = std::max({clip.x, 0, static_cast<int>((std::min({p[0].x, p[1].x, p[2].x}) >> kSubBits))});
  int maxX = std::min({clip.x + clip.width - 1, target.width - 1,
                       static_cast<int>((std::max({p[0].x, p[1].x, p[2].x}) >> kSubBits))});
  int minY = std::max({clip.y, 0, static_cast<int>((std::min({p[0].y, p[1].y, p[2].y}) >> kSubBits))});
  int maxY = std::min({clip.y + clip.height - 1, target.height - 1,
                       static_cast<int>((std::max({p[0].y, p[1].y, p[2].y}) >> kSubBits))});
  if (minX > maxX || minY > maxY) return;

  // Edge i is opposite vertex i: e0 = v1->v2, e1 = v2->v0, e2 = v0->v1.
  struct Edge {
    int64_t a, b, c;  // E(x, y) = a*x + b*y + c, positive inside
    int64_t bias;
  } e[3];
  for (int i = 0; i < 3; ++i) {
    const FixedVertex& s = p[(i + 1) % 3];
    const FixedVertex& t = p[(i + 2) % 3];
    int64_t dx = t.x - s.x, dy = t.y - s.y;
    e[i].a = -dy;
    e[i].b = dx;
    e[i].c = dy * s.x - dx * s.y;
    e[i].bias = IsTopLeft(dx, dy) ? 0 : -1;
  }
  const float invArea = 1.0f / static_cast<float>(area);
  const int64_t half = kSub / 2;
  for (int y = minY; y <= maxY; ++y) {
    int64_t py = static_cast<int64_t>(y) * kSub + half;
    int64_t px = static_cast<int64_t>(minX) * kSub + half;
    int64_t w[3];
    for (int i = 0; i < 3; ++i) w[i] = e[i].a * px + e[i].b * py + e[i].c;
    for (int x = minX; x <= maxX; ++x) {
      if (w[0] + e[0].bias >= 0 && w[1] + e[1].bias >= 0 && w[2] + e[2].bias >= 0) {
        float b[3];
        b[order[0]] = static_cast<float>(w[0]) * invArea;
        b[order[1]] = static_cast<float>(w[1]) * invArea;
        b[order[2]] = static_cast<float>(w[2]) * invArea;
        pixel(x, y, b[0], b[1], b[2]);
      }
      for (int i = 0; i < 3; ++i) w[i] += e[i].a * kSub;
    }
  }
}

}  // namespace

void RasterizeTriangles(const RasterTarget& target, const RectInt& clip, const RenderVertex* vertices,
                        size_t vertexCount, const uint32_t* indices, size_t indexCount, const DrawState& state) {
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  const Texture* tex = state.texture;
  if (tex && (tex->width() == 0 || tex->height() == 0)) tex = nullptr;
  for (size_t t = 0; t + 2 < indexCount; t += 3) {
    uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
    if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
    const RenderVertex &a = vertices[i0], &b = vertices[i1], &c = vertices[i2];
    const bool flatColor = a.color == b.color && a.color == c.color;
    ForEachCovered(target, clip, a, b, c, [&](int x, int y, float w0, float w1, float w2) {
      size_t idx = static_cast<size_t>(y) * target.width + x;
      if (state.mask != MaskTest::None && target.mask) {
        bool inside = (target.mask[idx] & state.maskBits) != 0;
        if ((state.mask == MaskTest::Inside) != inside) return;
      }
      Color32 vc;
      if (flatColor) {
        vc = a.color;
      } else {
        auto lerp = [&](uint8_t ca, uint8_t cb, uint8_t cc) {
          float v = ca * w0 + cb * w1 + cc * w2;
          return static_cast<uint8_t>(Mathf::Clamp(v + 0.5f, 0.0f, 255.0f));
        };
        vc = {lerp(a.color.r, b.color.r, c.color.r), lerp(a.color.g, b.color.g, c.color.g),
              lerp(a.color.b, b.color.b, c.color.b), lerp(a.color.a, b.color.a, c.color.a)};
      }
      Color32 src = vc;
      if (tex) {
        float u = a.uv.x * w0 + b.uv.x * w1 + c.uv.x * w2;
        float v = a.uv.y * w0 + b.uv.y * w1 + c.uv.y * w2;
        Color32 tc = tex->Sample(u, v);
        src = {Mul8(tc.r, vc.r), Mul8(tc.g, vc.g), Mul8(tc.b, vc.b), Mul8(tc.a, vc.a)};
      }
      BlendPixel(target.pixels[idx], src, state.blend);
    });
  }
}

void RasterizeMask(const RasterTarget& target, const RectInt& clip, const RenderVertex* vertices, size_t vertexCount,
                   const uint32_t* indices, size_t indexCount, const Texture* texture, float alphaCutoff,
                   uint8_t maskBit) {
  if (!target.mask || target.width <= 0 || target.height <= 0) return;
  if (texture && (texture->width() == 0 || texture->height() == 0)) texture = nullptr;
  const int cutoff = static_cast<int>(Mathf::Clamp01(alphaCutoff) * 255.0f);
  for (size_t t = 0; t + 2 < indexCount; t += 3) {
    uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
    if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
    const RenderVertex &a = vertices[i0], &b = vertices[i1], &c = vertices[i2];
    ForEachCovered(target, clip, a, b, c, [&](int x, int y, float w0, float w1, float w2) {
      if (texture) {
        float u = a.uv.x * w0 + b.uv.x * w1 + c.uv.x * w2;
        float v = a.uv.y * w0 + b.uv.y * w1 + c.uv.y * w2;
        int alpha = texture->Sample(u, v).a;
        if (alpha == 0 || alpha < cutoff) return;
      }
      target.mask[static_cast<size_t>(y) * target.width + x] |= maskBit;
    });
  }
}

bool ClipReadRect(const RectInt& rect, int targetWidth, int targetHeight, RectInt& clipped) {
  if (rect.width <= 0 || rect.height <= 0) return false;
  int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  int x1 = std::min(rect.x + rect.width, targetWidth), y1 = std::min(rect.y + rect.height, targetHeight);
  if (x1 <= x0 || y1 <= y0) return false;
  clipped = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// ---------------------------------------------------------------------------------------------

SoftwareDevice::SoftwareDevice(int width, int height) : m_width(0), m_height(0) { SoftwareDevice::SetScreenSize(width, height); }

void SoftwareDevice::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  m_width = width;
  m_height = height;
  m_screen.assign(static_cast<size_t>(width) * height, Color32{0, 0, 0, 255});
  m_screenMask.assign(m_screen.size(), 0);
  if (!m_target) m_viewport = {0, 0, width, height};
}

void SoftwareDevice::BeginFrame() {
  SetTarget(nullptr);
  // The screen starts each frame black, as a cleared back buffer would.
  std::fill(m_screen.begin(), m_screen.end(), Color32{0, 0, 0, 255});
  ClearMask();
}

RasterTarget SoftwareDevice::CurrentTarget() {
  if (m_target) return {m_target->pixels(), m_target->mask().data(), m_target->width(), m_target->height()};
  return {m_screen.data(), m_screenMask.data(), m_width, m_height};
}

void SoftwareDevice::SetTarget(RenderTexture* target) {
  m_target = target;
  RasterTarget t = CurrentTarget();
  m_viewport = {0, 0, t.width, t.height};
}

void SoftwareDevice::SetViewport(const RectInt& viewport) { m_viewport = viewport; }

void SoftwareDevice::Clear(Color32 color) {
  RasterTarget t = CurrentTarget();
  RectInt c;
  if (!ClipReadRect(m_viewport, t.width, t.height, c)) return;
  for (int y = c.y; y < c.y + c.height; ++y)
    std::fill(t.pixels + static_cast<size_t>(y) * t.width + c.x, t.pixels + static_cast<size_t>(y) * t.width + c.x + c.width,
              color);
  if (m_target) m_target->MarkSampledChanged();
}

void SoftwareDevice::ClearMask() {
  RasterTarget t = CurrentTarget();
  if (t.mask) std::memset(t.mask, 0, static_cast<size_t>(t.width) * t.height);
}

void SoftwareDevice::DrawTriangles(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                                   size_t indexCount, const DrawState& state) {
  ++m_stats.drawCalls;
  m_stats.triangles += static_cast<int>(indexCount / 3);
  // A render texture drawn into itself would read pixels it is writing.
  if (m_target && state.texture == m_target) return;
  RasterizeTriangles(CurrentTarget(), m_viewport, vertices, vertexCount, indices, indexCount, state);
  if (m_target) m_target->MarkSampledChanged();
}

void SoftwareDevice::DrawMask(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                              size_t indexCount, const Texture* texture, float alphaCutoff, uint8_t maskBit) {
  ++m_stats.maskDraws;
  RasterizeMask(CurrentTarget(), m_viewport, vertices, vertexCount, indices, indexCount, texture, alphaCutoff, maskBit);
}

void SoftwareDevice::EndFrame() {
  SetTarget(nullptr);
  ++m_stats.frames;
}

bool SoftwareDevice::ReadPixels(const RectInt& rect, std::vector<Color32>& out, RectInt& clipped) {
  RasterTarget t = CurrentTarget();
  if (!ClipReadRect(rect, t.width, t.height, clipped)) return false;
  out.resize(static_cast<size_t>(clipped.width) * clipped.height);
  for (int j = 0; j < clipped.height; ++j)
    std::memcpy(&out[static_cast<size_t>(j) * clipped.width],
                t.pixels + static_cast<size_t>(clipped.y + j) * t.width + clipped.x, clipped.width * sizeof(Color32));
  return true;
}

// ---------------------------------------------------------------------------------------------

void NullDevice::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  m_width = width;
  m_height = height;
}

void NullDevice::DrawTriangles(const RenderVertex*, size_t, const uint32_t*, size_t indexCount, const DrawState&) {
  ++m_stats.drawCalls;
  m_stats.triangles += static_cast<int>(indexCount / 3);
}

void NullDevice::DrawMask(const RenderVertex*, size_t, const uint32_t*, size_t, const Texture*, float, uint8_t) {
  ++m_stats.maskDraws;
}

bool NullDevice::ReadPixels(const RectInt& rect, std::vector<Color32>& out, RectInt& clipped) {
  int w = m_target ? m_target->width() : m_width, h = m_target ? m_target->height() : m_height;
  if (!ClipReadRect(rect, w, h, clipped)) return false;
  out.assign(static_cast<size_t>(clipped.width) * clipped.height, Color32{0, 0, 0, 0});
  return true;
}

}  // namespace engine
