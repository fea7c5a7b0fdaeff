#include "engine/render/SoftwareDevice.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <thread>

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

// round(x / 255) for 0 <= x <= 255 * 255, without a division.
inline uint8_t Div255(int x) { return static_cast<uint8_t>(((x + 128) * 257) >> 16); }
inline uint8_t Mul8(int a, int b) { return Div255(a * b); }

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
  dst.r = Div255(src.r * a + dst.r * ia);
  dst.g = Div255(src.g * a + dst.g * ia);
  dst.b = Div255(src.b * a + dst.b * ia);
  dst.a = static_cast<uint8_t>(a + Div255(dst.a * ia));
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

namespace {

// Bilinear/point sampling in 24.8 fixed point with clamped edges: the common case, kept out
// of Texture::Sample's general wrap handling.
struct Sampler {
  const Color32* px;
  int w, h;
  bool point, repeat;
  const Texture* tex;
  explicit Sampler(const Texture& t)
      : px(t.sampledPixels()), w(t.width()), h(t.height()), point(t.filterMode() == FilterMode::Point),
        repeat(t.wrapMode() == TextureWrapMode::Repeat), tex(&t) {}
  Color32 At(float u, float v) const {
    if (repeat) return tex->Sample(u, v);
    if (point) {
      int x = std::clamp(static_cast<int>(u * w), 0, w - 1);
      int y = std::clamp(static_cast<int>(v * h), 0, h - 1);
      if (u < 0) x = 0;
      if (v < 0) y = 0;
      return px[static_cast<size_t>(y) * w + x];
    }
    float fx = u * w - 0.5f, fy = v * h - 0.5f;
    // Clamp before converting so far-off coordinates cannot overflow.
    fx = Mathf::Clamp(fx, -1.0f, static_cast<float>(w));
    fy = Mathf::Clamp(fy, -1.0f, static_cast<float>(h));
    int ix = static_cast<int>((fx + 1.0f) * 256.0f) - 256, iy = static_cast<int>((fy + 1.0f) * 256.0f) - 256;
    int x0 = ix >> 8, y0 = iy >> 8, tx = ix & 255, ty = iy & 255;
    int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    const Color32& a = px[static_cast<size_t>(y0) * w + x0];
    const Color32& b = px[static_cast<size_t>(y0) * w + x1];
    const Color32& c = px[static_cast<size_t>(y1) * w + x0];
    const Color32& d = px[static_cast<size_t>(y1) * w + x1];
    auto mix = [&](int pa, int pb, int pc, int pd) {
      int top = (pa << 8) + (pb - pa) * tx;
      int bottom = (pc << 8) + (pd - pc) * tx;
      return static_cast<uint8_t>(((top << 8) + (bottom - top) * ty + 32768) >> 16);
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
  }
};

inline Color32 Tint(Color32 t, Color32 c) {
  if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) return t;
  return {Mul8(t.r, c.r), Mul8(t.g, c.g), Mul8(t.b, c.b), Mul8(t.a, c.a)};
}

inline bool MaskPasses(const RasterTarget& target, size_t idx, const DrawState& state) {
  if (state.mask == MaskTest::None || !target.mask) return true;
  bool inside = (target.mask[idx] & state.maskBits) != 0;
  return (state.mask == MaskTest::Inside) == inside;
}

// An axis-aligned rectangle with texture coordinates along the same axes and one colour:
// what almost every unrotated sprite is. Filled row by row with the same coverage rule as the
// triangle path (left and top edges in, right and bottom out).
bool TryRectangle(const RasterTarget& target, const RectInt& clip, const RenderVertex* v, size_t vertexCount,
                  const uint32_t* indices, size_t indexCount, const DrawState& state) {
  static const uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  if (vertexCount != 4 || indexCount != 6 || !std::equal(indices, indices + 6, kQuad)) return false;
  const RenderVertex &a = v[0], &b = v[1], &c = v[2], &d = v[3];
  if (!(a.color == b.color && a.color == c.color && a.color == d.color)) return false;
  if (!(a.position.y == b.position.y && b.position.x == c.position.x && c.position.y == d.position.y &&
        d.position.x == a.position.x))
    return false;
  if (!(a.uv.y == b.uv.y && b.uv.x == c.uv.x && c.uv.y == d.uv.y && d.uv.x == a.uv.x)) return false;
  auto snap = [](float f) {
    return static_cast<double>(std::lround(Mathf::Clamp(f, -1e6f, 1e6f) * kSub)) / kSub;
  };
  double x0 = snap(a.position.x), x1 = snap(b.position.x), y0 = snap(a.position.y), y1 = snap(d.position.y);
  float u0 = a.uv.x, u1 = b.uv.x, v0 = a.uv.y, v1 = d.uv.y;
  if (x0 == x1 || y0 == y1) return true;
  if (x0 > x1) std::swap(x0, x1), std::swap(u0, u1);
  if (y0 > y1) std::swap(y0, y1), std::swap(v0, v1);
  // Pixel centres px + 0.5 with x0 <= centre < x1 and y0 < centre <= y1.
  int px0 = static_cast<int>(std::ceil(x0 - 0.5)), px1 = static_cast<int>(std::ceil(x1 - 0.5)) - 1;
  int py0 = static_cast<int>(std::floor(y0 - 0.5)) + 1, py1 = static_cast<int>(std::floor(y1 - 0.5));
  px0 = std::max({px0, clip.x, 0});
  px1 = std::min({px1, clip.x + clip.width - 1, target.width - 1});
  py0 = std::max({py0, clip.y, 0});
  py1 = std::min({py1, clip.y + clip.height - 1, target.height - 1});
  if (px0 > px1 || py0 > py1) return true;
  const float dudx = static_cast<float>((u1 - u0) / (x1 - x0)), dvdy = static_cast<float>((v1 - v0) / (y1 - y0));
  const Color32 color = a.color;
  const Texture* tex = state.texture;
  std::optional<Sampler> sampler;
  if (tex) sampler.emplace(*tex);
  for (int y = py0; y <= py1; ++y) {
    float vv = v0 + static_cast<float>((y + 0.5 - y0)) * dvdy;
    float uu = u0 + static_cast<float>((px0 + 0.5 - x0)) * dudx;
    size_t row = static_cast<size_t>(y) * target.width;
    for (int x = px0; x <= px1; ++x, uu += dudx) {
      size_t idx = row + x;
      if (!MaskPasses(target, idx, state)) continue;
      Color32 src = sampler ? Tint(sampler->At(uu, vv), color) : color;
      BlendPixel(target.pixels[idx], src, state.blend);
    }
  }
  return true;
}

}  // namespace

void RasterizeTriangles(const RasterTarget& target, const RectInt& clip, const RenderVertex* vertices,
                        size_t vertexCount, const uint32_t* indices, size_t indexCount, const DrawState& state) {
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  DrawState st = state;
  if (st.texture && (st.texture->width() == 0 || st.texture->height() == 0)) st.texture = nullptr;
  if (TryRectangle(target, clip, vertices, vertexCount, indices, indexCount, st)) return;
  std::optional<Sampler> sampler;
  if (st.texture) sampler.emplace(*st.texture);
  for (size_t t = 0; t + 2 < indexCount; t += 3) {
    uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
    if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
    const RenderVertex &a = vertices[i0], &b = vertices[i1], &c = vertices[i2];
    const bool flatColor = a.color == b.color && a.color == c.color;
    ForEachCovered(target, clip, a, b, c, [&](int x, int y, float w0, float w1, float w2) {
      size_t idx = static_cast<size_t>(y) * target.width + x;
      if (!MaskPasses(target, idx, st)) return;
      Color32 vc;
      if (flatColor) {
        vc = a.color;
      } else {
        auto lerp = [&](uint8_t ca, uint8_t cb, uint8_t cc) {
          float val = ca * w0 + cb * w1 + cc * w2;
          return static_cast<uint8_t>(Mathf::Clamp(val + 0.5f, 0.0f, 255.0f));
        };
        vc = {lerp(a.color.r, b.color.r, c.color.r), lerp(a.color.g, b.color.g, c.color.g),
              lerp(a.color.b, b.color.b, c.color.b), lerp(a.color.a, b.color.a, c.color.a)};
      }
      Color32 src = vc;
      if (sampler) {
        float u = a.uv.x * w0 + b.uv.x * w1 + c.uv.x * w2;
        float v = a.uv.y * w0 + b.uv.y * w1 + c.uv.y * w2;
        src = Tint(sampler->At(u, v), vc);
      }
      BlendPixel(target.pixels[idx], src, st.blend);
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

SoftwareDevice::~SoftwareDevice() = default;

void SoftwareDevice::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  Flush();
  m_width = width;
  m_height = height;
  m_screen.assign(static_cast<size_t>(width) * height, Color32{0, 0, 0, 255});
  m_screenMask.assign(m_screen.size(), 0);
  if (!m_target) m_viewport = {0, 0, width, height};
}

void SoftwareDevice::BeginFrame() {
  SetTarget(nullptr);
  // The screen starts each frame black, as a cleared back buffer would.
  RectInt keep = m_viewport;
  m_viewport = {0, 0, m_width, m_height};
  Clear({0, 0, 0, 255});
  m_viewport = keep;
  ClearMask();
}

RasterTarget SoftwareDevice::CurrentTarget() {
  if (m_target) return {m_target->pixels(), m_target->mask().data(), m_target->width(), m_target->height()};
  return {m_screen.data(), m_screenMask.data(), m_width, m_height};
}

void SoftwareDevice::SetTarget(RenderTexture* target) {
  Flush();
  m_target = target;
  RasterTarget t = CurrentTarget();
  m_viewport = {0, 0, t.width, t.height};
}

void SoftwareDevice::SetViewport(const RectInt& viewport) { m_viewport = viewport; }

void SoftwareDevice::Record(Command c) {
  c.viewport = m_viewport;
  m_commands.push_back(c);
  if (m_target) m_target->MarkSampledChanged();
}

void SoftwareDevice::Clear(Color32 color) {
  Command c;
  c.kind = Command::Kind::Clear;
  c.color = color;
  Record(c);
}

void SoftwareDevice::ClearMask() {
  Command c;
  c.kind = Command::Kind::ClearMask;
  Record(c);
}

void SoftwareDevice::DrawTriangles(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                                   size_t indexCount, const DrawState& state) {
  ++m_stats.drawCalls;
  m_stats.triangles += static_cast<int>(indexCount / 3);
  // A render texture drawn into itself would read pixels it is writing.
  if (m_target && state.texture == m_target) return;
  Command c;
  c.kind = Command::Kind::Triangles;
  c.state = state;
  c.firstVertex = m_vertices.size();
  c.vertexCount = vertexCount;
  c.firstIndex = m_indices.size();
  c.indexCount = indexCount;
  m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
  m_indices.insert(m_indices.end(), indices, indices + indexCount);
  Record(c);
}

void SoftwareDevice::DrawMask(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                              size_t indexCount, const Texture* texture, float alphaCutoff, uint8_t maskBit) {
  ++m_stats.maskDraws;
  Command c;
  c.kind = Command::Kind::Mask;
  c.state.texture = texture;
  c.alphaCutoff = alphaCutoff;
  c.maskBit = maskBit;
  c.firstVertex = m_vertices.size();
  c.vertexCount = vertexCount;
  c.firstIndex = m_indices.size();
  c.indexCount = indexCount;
  m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
  m_indices.insert(m_indices.end(), indices, indices + indexCount);
  Record(c);
}

void SoftwareDevice::RunCommands(const RasterTarget& t, int rowBegin, int rowEnd) {
  for (const Command& c : m_commands) {
    if (c.kind == Command::Kind::ClearMask) {
      // The whole target's mask (within this band), whatever the viewport.
      int r0 = std::max(0, rowBegin), r1 = std::min(rowEnd, t.height);
      if (t.mask && r1 > r0)
        std::memset(t.mask + static_cast<size_t>(r0) * t.width, 0, static_cast<size_t>(r1 - r0) * t.width);
      continue;
    }
    RectInt clip = c.viewport;
    int y0 = std::max(clip.y, rowBegin), y1 = std::min(clip.y + clip.height, rowEnd);
    if (y1 <= y0) continue;
    clip.y = y0;
    clip.height = y1 - y0;
    switch (c.kind) {
      case Command::Kind::Clear: {
        RectInt r;
        if (!ClipReadRect(clip, t.width, t.height, r)) break;
        for (int y = r.y; y < r.y + r.height; ++y)
          std::fill(t.pixels + static_cast<size_t>(y) * t.width + r.x,
                    t.pixels + static_cast<size_t>(y) * t.width + r.x + r.width, c.color);
        break;
      }
      case Command::Kind::ClearMask: break;
      case Command::Kind::Triangles:
        RasterizeTriangles(t, clip, &m_vertices[c.firstVertex], c.vertexCount, &m_indices[c.firstIndex], c.indexCount,
                           c.state);
        break;
      case Command::Kind::Mask:
        RasterizeMask(t, clip, &m_vertices[c.firstVertex], c.vertexCount, &m_indices[c.firstIndex], c.indexCount,
                      c.state.texture, c.alphaCutoff, c.maskBit);
        break;
    }
  }
}

void SoftwareDevice::Flush() {
  if (m_commands.empty()) return;
  RasterTarget t = CurrentTarget();
  if (t.pixels && t.width > 0 && t.height > 0) {
    // Every band runs the whole command list over its own rows, so each pixel still sees the
    // commands in order and the result does not depend on the number of bands.
    size_t work = static_cast<size_t>(t.width) * t.height;
    int bands = work >= 256 * 256 ? std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8) : 1;
    bands = std::min(bands, std::max(1, t.height / 16));
    if (bands <= 1) {
      RunCommands(t, 0, t.height);
    } else {
      std::vector<std::thread> workers;
      workers.reserve(static_cast<size_t>(bands - 1));
      for (int b = 1; b < bands; ++b)
        workers.emplace_back([this, t, b, bands] { RunCommands(t, t.height * b / bands, t.height * (b + 1) / bands); });
      RunCommands(t, 0, t.height / bands);
      for (auto& w : workers) w.join();
    }
  }
  m_commands.clear();
  m_vertices.clear();
  m_indices.clear();
}

const std::vector<Color32>& SoftwareDevice::screenPixels() const {
  // Drawing is deferred; what the screen shows so far is settled before anyone reads it.
  if (!m_target) const_cast<SoftwareDevice*>(this)->Flush();
  return m_screen;
}

void SoftwareDevice::EndFrame() {
  SetTarget(nullptr);
  Flush();
  ++m_stats.frames;
}

bool SoftwareDevice::ReadPixels(const RectInt& rect, std::vector<Color32>& out, RectInt& clipped) {
  Flush();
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
