#include "engine/render/SdlDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/input/WindowFit.h"
#include "engine/log/Log.h"
#include "platform/X11WindowGuard.h"

namespace engine {

namespace {

// Textures not drawn for this many frames leave the renderer (their objects may be gone; ids
// are never reused, so a stale entry can only waste memory until then).
constexpr int kTextureIdleFrames = 300;

SDL_Rect ToSdl(const RectInt& r) { return {r.x, r.y, r.width, r.height}; }

RectInt Intersect(const RectInt& a, const RectInt& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// SCHOOLTOWN_RENDERER=cpu or =accelerated overrides the choice (to compare the two paths on
// one machine); anything else leaves it to the probe.
SdlDevice::Path PathFromEnvironment(SdlDevice::Path asked) {
  const char* v = std::getenv("SCHOOLTOWN_RENDERER");
  if (asked != SdlDevice::Path::Auto || !v) return asked;
  if (std::string(v) == "cpu") return SdlDevice::Path::Cpu;
  if (std::string(v) == "accelerated") return SdlDevice::Path::Accelerated;
  return asked;
}

// One row of the frame into a window row; `swapRedBlue` for windows whose pixels hold blue in
// the lowest byte (our pixels hold red there). The alpha byte goes along; windows ignore it.
void CopyRow(const Color32* src, uint32_t* dst, int n, bool swapRedBlue) {
  if (!swapRedBlue) {
    std::memcpy(dst, src, static_cast<size_t>(n) * 4);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
  auto swapped = [&](int at) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
    return _mm_or_si128(_mm_and_si128(v, keep),
                        _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low), _mm_slli_epi32(_mm_and_si128(v, low), 16)));
  };
  // The window's pixels are only written here and read by the display: stores that bypass
  // the cache save reading them in first.
  for (; i < n && (reinterpret_cast<uintptr_t>(dst + i) & 15) != 0; ++i) {
    uint32_t v;
    std::memcpy(&v, &src[i], 4);
    dst[i] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
  }
  for (; i + 4 <= n; i += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), swapped(i));
#endif
  for (; i < n; ++i) {
    uint32_t v;
    std::memcpy(&v, &src[i], 4);
    dst[i] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
  }
}

}  // namespace

// The accelerated path's state. The frame is drawn into `frame`, a target texture of the
// logical size whose rows run bottom-up like the engine's (SDL's y is the engine's y), and is
// presented flipped. Colours stay straight (not premultiplied) so that SDL's own blend modes
// are exactly the engine's: BLEND is "over" with the alpha kept as premultiplied over, ADD
// adds the colour times its alpha, NONE replaces.
struct SdlDevice::Gpu {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frame = nullptr;
  SDL_Texture* layer = nullptr;  // the CPU-drawn groups, streamed
  int width = 0, height = 0;
  RectInt viewport;
  RectInt clip{-1, -1, -1, -1};  // what SDL has, to skip repeated calls
  int frameNumber = 0;

  struct Entry {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0, height = 0;
    int lastUsed = 0;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
  };
  std::unordered_map<uint64_t, Entry> textures;

  // Draws that go to the CPU, collected until something drawn on the GPU must come after them.
  struct CpuDraw {
    DrawState state;
    RectInt viewport;
    size_t firstVertex, vertexCount, firstIndex, indexCount;
  };
  std::vector<CpuDraw> group;
  std::vector<RenderVertex> groupVertices;
  std::vector<uint32_t> groupIndices;
  bool groupAdds = false;
  RectInt groupBox;
  std::vector<Color32> layerPixels;  // screen-sized; only the group's box is used
  std::vector<Color32> upload;

  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  bool maskDirty = false;
  mutable bool readBackValid = false;

  ~Gpu() {
    for (auto& [id, e] : textures) SDL_DestroyTexture(e.texture);
    if (layer) SDL_DestroyTexture(layer);
    if (frame) SDL_DestroyTexture(frame);
  }

  bool Resize(int w, int h) {
    if (layer) SDL_DestroyTexture(layer);
    if (frame) SDL_DestroyTexture(frame);
    width = w;
    height = h;
    frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
    layer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!frame || !layer) return false;
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
    SDL_SetTextureScaleMode(layer, SDL_ScaleModeNearest);
    layerPixels.assign(static_cast<size_t>(w) * h, Color32{0, 0, 0, 0});
    viewport = {0, 0, w, h};
    return true;
  }

  void SetClip(const RectInt& r) {
    if (r == clip) return;
    clip = r;
    SDL_Rect c = ToSdl(r);
    SDL_RenderSetClipRect(renderer, &c);
  }

  // The renderer's copy of a texture, made or refreshed from its sampled pixels.
  SDL_Texture* Upload(const Texture& t) {
    Entry& e = textures[t.id()];
    const SDL_ScaleMode scale = t.filterMode() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (e.texture && (e.width != t.width() || e.height != t.height())) {
      SDL_DestroyTexture(e.texture);
      e = Entry{};
    }
    if (!e.texture) {
      e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
      if (!e.texture) {
        textures.erase(t.id());
        return nullptr;
      }
      e.width = t.width();
      e.height = t.height();
      e.version = 0;
      SDL_SetTextureScaleMode(e.texture, scale);
      e.scale = scale;
    }
    if (e.version != t.version()) {
      // Rows go up as they are stored: the engine's v = 0 is the texture's first row.
      SDL_UpdateTexture(e.texture, nullptr, t.sampledPixels(), t.width() * 4);
      e.version = t.version();
    }
    if (e.scale != scale) {
      SDL_SetTextureScaleMode(e.texture, scale);
      e.scale = scale;
    }
    e.lastUsed = frameNumber;
    return e.texture;
  }

  void Evict() {
    for (auto it = textures.begin(); it != textures.end();) {
      if (frameNumber - it->second.lastUsed > kTextureIdleFrames) {
        SDL_DestroyTexture(it->second.texture);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }
};

namespace {

// OpenGL that is itself rasterised on the CPU (Mesa's llvmpipe and softpipe, ...): drawing
// through it costs more than the engine's own rasteriser.
bool SoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  if (std::string(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!name) return false;
  std::string s(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SwiftShader"})
    if (s.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace

SdlDevice::SdlDevice(int width, int height, const std::string& title, Path path) : SoftwareDevice(width, height) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Warning(std::string("SdlDevice: no video: ") + SDL_GetError());
      return;
    }
    m_ownsVideo = true;
  }
  path = PathFromEnvironment(path);
  std::string why;
  if (path == Path::Auto) {
    // Tried on a hidden window first: a window that has had a renderer cannot take a surface
    // afterwards, and the one the player sees should stay the same window throughout.
    SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = probe ? SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (r) SDL_GetRendererInfo(r, &info);
    if (!r)
      why = "no accelerated renderer";
    else if (!(info.flags & SDL_RENDERER_TARGETTEXTURE))
      why = std::string(info.name) + " has no target textures";
    else if (!(info.flags & SDL_RENDERER_ACCELERATED) || SoftwareGl(r))
      why = std::string(info.name) + " is not accelerated";
    if (r) SDL_DestroyRenderer(r);
    if (probe) SDL_DestroyWindow(probe);
    if (!why.empty()) path = Path::Cpu;
  }
  // The window opens at half the logical size so it fits ordinary desktops; it can be
  // resized freely and the picture keeps its aspect with bars.
  m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(320, width / 2),
                              std::max(180, height / 2), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m_window) {
    Log::Warning(std::string("SdlDevice: no window: ") + SDL_GetError());
    return;
  }
  if (path != Path::Cpu) {
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer && path == Path::Accelerated) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info{};
    if (m_renderer) SDL_GetRendererInfo(m_renderer, &info);
    if (m_renderer && (info.flags & SDL_RENDERER_TARGETTEXTURE)) {
      m_gpu = std::make_unique<Gpu>();
      m_gpu->renderer = m_renderer;
      if (!m_gpu->Resize(m_width, m_height)) {
        why = std::string("no target texture: ") + SDL_GetError();
        m_gpu.reset();
      }
    } else {
      why = m_renderer ? std::string(info.name) + " has no target textures" : std::string("no renderer");
    }
    // Without target textures the renderer only presents the CPU's frames.
    if (m_gpu) Log::Info(std::string("SdlDevice: drawing through the ") + info.name + " renderer");
  }
  if (!m_gpu && !m_renderer) {
    // The CPU rasteriser's frame goes straight into the window's pixels (shared memory on X11)
    // rather than through an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_surface = SDL_GetWindowSurface(m_window) != nullptr;
    if (!m_surface) {
      m_renderer = SDL_CreateRenderer(m_window, -1, 0);
      if (!m_renderer) {
        Log::Warning(std::string("SdlDevice: no way to show frames: ") + SDL_GetError());
        return;
      }
    }
  }
  if (!m_gpu) Log::Info("SdlDevice: drawing on the CPU" + (why.empty() ? std::string() : " (" + why + ")"));
  SdlDevice::SetScreenSize(width, height);
  x11::WatchWindow(m_window);
}

SdlDevice::~SdlDevice() {
  m_gpu.reset();
  if (m_frame) SDL_DestroyTexture(m_frame);
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_window) SDL_DestroyWindow(m_window);
  x11::ForgetWindow();
  if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlDevice::rendererName() const {
  SDL_RendererInfo info{};
  if (!m_renderer || SDL_GetRendererInfo(m_renderer, &info) != 0) return {};
  return info.name;
}

void SdlDevice::SetScreenSize(int width, int height) {
  SoftwareDevice::SetScreenSize(width, height);
  if (!m_renderer) return;  // the surface path needs nothing made per size
  if (m_gpu) {
    if (m_gpu->width != m_width || m_gpu->height != m_height) m_gpu->Resize(m_width, m_height);
    return;
  }
  if (m_frame) SDL_DestroyTexture(m_frame);
  m_frame = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, m_width, m_height);
}

// The logical screen scaled to fit the output and centred, bars around it; the input maps
// window points through the same box (WindowFit).
SDL_Rect SdlDevice::Letterbox(int outW, int outH) const {
  WindowBox box = FitScreenInWindow(m_width, m_height, outW, outH);
  return {box.x, box.y, box.w, box.h};
}

Vector2 SdlDevice::WindowToScreen(float x, float y) const {
  int ww = m_width, wh = m_height;
  if (m_window) SDL_GetWindowSize(m_window, &ww, &wh);
  return WindowPointToScreen(m_width, m_height, ww, wh, x, y);
}

// ---- the accelerated path --------------------------------------------------------------------

namespace {

// Straight colour of a premultiplied one (for a layer handed to SDL's straight blending).
inline Color32 Unpremultiply(Color32 c) {
  if (c.a == 0 || c.a == 255) return c;
  auto ch = [a = c.a](uint8_t v) { return static_cast<uint8_t>(std::min(255, (v * 255 + a / 2) / a)); };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// A draw SDL_Renderer cannot draw exactly: mask tests need the mask buffer, and repeating
// textures read outside 0..1 need the wrap SDL does not do.
bool NeedsCpu(const RenderVertex* v, size_t n, const DrawState& st) {
  if (st.mask != MaskTest::None) return true;
  if (st.texture && st.texture->wrapMode() == TextureWrapMode::Repeat)
    for (size_t i = 0; i < n; ++i)
      if (v[i].uv.x < 0 || v[i].uv.x > 1 || v[i].uv.y < 0 || v[i].uv.y > 1) return true;
  return false;
}

}  // namespace

void SdlDevice::BeginFrame() {
  if (!m_gpu) {
    SoftwareDevice::BeginFrame();
    return;
  }
  Gpu& g = *m_gpu;
  SoftwareDevice::SetTarget(nullptr);
  ++g.frameNumber;
  g.readBackValid = false;
  SDL_SetRenderTarget(m_renderer, g.frame);
  // The screen starts each frame black, as a cleared back buffer would.
  g.clip = {-1, -1, -1, -1};
  SDL_RenderSetClipRect(m_renderer, nullptr);
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  m_viewport = g.viewport = {0, 0, m_width, m_height};
  ClearMask();
}

void SdlDevice::SetTarget(RenderTexture* target) {
  // What the screen collected for the CPU is blended before drawing goes elsewhere.
  if (OnGpuScreen() && target) FlushCpuGroup();
  SoftwareDevice::SetTarget(target);
  if (m_gpu && !target) m_gpu->viewport = m_viewport;
}

void SdlDevice::SetViewport(const RectInt& viewport) {
  SoftwareDevice::SetViewport(viewport);
  if (OnGpuScreen()) m_gpu->viewport = viewport;
}

void SdlDevice::Clear(Color32 color) {
  if (!OnGpuScreen()) {
    SoftwareDevice::Clear(color);
    return;
  }
  Gpu& g = *m_gpu;
  RectInt area = Intersect(g.viewport, {0, 0, m_width, m_height});
  if (area.width <= 0 || area.height <= 0) return;
  FlushCpuGroup();
  g.readBackValid = false;
  g.SetClip(area);
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
  SDL_Rect r = ToSdl(area);
  SDL_RenderFillRect(m_renderer, &r);
}

void SdlDevice::ClearMask() {
  if (!OnGpuScreen()) {
    SoftwareDevice::ClearMask();
    return;
  }
  if (!m_gpu->maskDirty) return;
  FlushCpuGroup();  // its draws were tested against the mask as it was
  std::fill(m_screenMask.begin(), m_screenMask.end(), 0);
  m_gpu->maskDirty = false;
}

void SdlDevice::DrawMask(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                         size_t indexCount, const Texture* texture, float alphaCutoff, uint8_t maskBit) {
  if (!OnGpuScreen()) {
    SoftwareDevice::DrawMask(vertices, vertexCount, indices, indexCount, texture, alphaCutoff, maskBit);
    return;
  }
  ++m_stats.maskDraws;
  if (indexCount < 3 || vertexCount == 0) return;
  FlushCpuGroup();
  m_gpu->maskDirty = true;
  RasterTarget t{nullptr, m_screenMask.data(), m_width, m_height};
  RasterizeMask(t, m_gpu->viewport, vertices, vertexCount, indices, indexCount, texture, alphaCutoff, maskBit);
}

void SdlDevice::DrawTriangles(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                              size_t indexCount, const DrawState& state) {
  if (!OnGpuScreen()) {
    SoftwareDevice::DrawTriangles(vertices, vertexCount, indices, indexCount, state);
    return;
  }
  ++m_stats.drawCalls;
  m_stats.triangles += static_cast<int>(indexCount / 3);
  if (indexCount < 3 || vertexCount == 0) return;
  RectInt area = Intersect(m_gpu->viewport, {0, 0, m_width, m_height});
  if (area.width <= 0 || area.height <= 0) return;
  m_gpu->readBackValid = false;
  const Texture* tex = state.texture && state.texture->width() > 0 && state.texture->height() > 0 ? state.texture : nullptr;
  DrawState st = state;
  st.texture = tex;
  if (NeedsCpu(vertices, vertexCount, st)) {
    AddToCpuGroup(vertices, vertexCount, indices, indexCount, st);
    return;
  }
  FlushCpuGroup();
  DrawOnGpu(vertices, vertexCount, indices, indexCount, st);
}

void SdlDevice::DrawOnGpu(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                          size_t indexCount, const DrawState& st) {
  Gpu& g = *m_gpu;
  SDL_Texture* tex = nullptr;
  if (st.texture) {
    tex = g.Upload(*st.texture);
    if (!tex) {
      // Too large for the renderer (or out of its memory): the CPU draws it.
      AddToCpuGroup(vertices, vertexCount, indices, indexCount, st);
      return;
    }
  }
  const SDL_BlendMode mode = st.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                             : st.blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                                             : SDL_BLENDMODE_BLEND;
  if (tex)
    SDL_SetTextureBlendMode(tex, mode);
  else
    SDL_SetRenderDrawBlendMode(m_renderer, mode);
  g.vertices.resize(vertexCount);
  for (size_t i = 0; i < vertexCount; ++i) {
    const RenderVertex& v = vertices[i];
    // Far-off vertices are clamped as the CPU rasteriser clamps them.
    g.vertices[i].position = {Mathf::Clamp(v.position.x, -1e6f, 1e6f), Mathf::Clamp(v.position.y, -1e6f, 1e6f)};
    g.vertices[i].color = {v.color.r, v.color.g, v.color.b, v.color.a};
    g.vertices[i].tex_coord = {v.uv.x, v.uv.y};
  }
  g.indices.clear();
  for (size_t i = 0; i + 2 < indexCount; i += 3) {
    if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) continue;
    g.indices.insert(g.indices.end(), {static_cast<int>(indices[i]), static_cast<int>(indices[i + 1]),
                                       static_cast<int>(indices[i + 2])});
  }
  if (g.indices.empty()) return;
  g.SetClip(Intersect(g.viewport, {0, 0, m_width, m_height}));
  SDL_RenderGeometry(m_renderer, tex, g.vertices.data(), static_cast<int>(g.vertices.size()), g.indices.data(),
                     static_cast<int>(g.indices.size()));
}

void SdlDevice::AddToCpuGroup(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                              size_t indexCount, const DrawState& st) {
  Gpu& g = *m_gpu;
  // Over-blended draws compose into one layer; additive ones need a layer of their own.
  const bool adds = st.blend == BlendMode::Additive;
  if (!g.group.empty() && adds != g.groupAdds) FlushCpuGroup();
  RectInt area = Intersect(g.viewport, {0, 0, m_width, m_height});
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (size_t i = 0; i < vertexCount; ++i) {
    minX = std::min(minX, vertices[i].position.x), maxX = std::max(maxX, vertices[i].position.x);
    minY = std::min(minY, vertices[i].position.y), maxY = std::max(maxY, vertices[i].position.y);
  }
  auto clampI = [](float f) { return static_cast<int>(Mathf::Clamp(f, -1e6f, 1e6f)); };
  RectInt box{clampI(std::floor(minX)), clampI(std::floor(minY)), 0, 0};
  box.width = clampI(std::ceil(maxX)) + 1 - box.x;
  box.height = clampI(std::ceil(maxY)) + 1 - box.y;
  box = Intersect(box, area);
  if (box.width <= 0 || box.height <= 0) return;
  if (g.group.empty()) {
    g.groupAdds = adds;
    g.groupBox = box;
  } else {
    int x0 = std::min(g.groupBox.x, box.x), y0 = std::min(g.groupBox.y, box.y);
    int x1 = std::max(g.groupBox.x + g.groupBox.width, box.x + box.width);
    int y1 = std::max(g.groupBox.y + g.groupBox.height, box.y + box.height);
    g.groupBox = {x0, y0, x1 - x0, y1 - y0};
  }
  g.group.push_back({st, area, g.groupVertices.size(), vertexCount, g.groupIndices.size(), indexCount});
  g.groupVertices.insert(g.groupVertices.end(), vertices, vertices + vertexCount);
  g.groupIndices.insert(g.groupIndices.end(), indices, indices + indexCount);
}

void SdlDevice::FlushCpuGroup() {
  if (!m_gpu || m_gpu->group.empty()) return;
  Gpu& g = *m_gpu;
  const RectInt box = g.groupBox;
  // The layer starts transparent over the box; the draws blend into it as they would into the
  // screen, premultiplied, so the layer is their combined "over" (or sum) in one picture.
  for (int y = box.y; y < box.y + box.height; ++y)
    std::fill_n(&g.layerPixels[static_cast<size_t>(y) * m_width + box.x], box.width, Color32{0, 0, 0, 0});
  RasterTarget t{g.layerPixels.data(), m_screenMask.data(), m_width, m_height};
  for (const auto& d : g.group) {
    DrawState st = d.state;
    // Onto a transparent layer an opaque draw is an over-blend of what it covers.
    if (st.blend == BlendMode::Opaque) st.blend = BlendMode::Alpha;
    RasterizeTriangles(t, Intersect(d.viewport, box), &g.groupVertices[d.firstVertex], d.vertexCount,
                       &g.groupIndices[d.firstIndex], d.indexCount, st);
  }
  // SDL blends straight colours.
  g.upload.resize(static_cast<size_t>(box.width) * box.height);
  for (int y = 0; y < box.height; ++y) {
    const Color32* src = &g.layerPixels[static_cast<size_t>(box.y + y) * m_width + box.x];
    Color32* dst = &g.upload[static_cast<size_t>(y) * box.width];
    for (int x = 0; x < box.width; ++x) dst[x] = Unpremultiply(src[x]);
  }
  SDL_Rect r = ToSdl(box);
  SDL_UpdateTexture(g.layer, &r, g.upload.data(), box.width * 4);
  SDL_SetTextureBlendMode(g.layer, g.groupAdds ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  g.SetClip(box);
  SDL_RenderCopy(m_renderer, g.layer, &r, &r);
  g.group.clear();
  g.groupVertices.clear();
  g.groupIndices.clear();
}

void SdlDevice::EndFrame() {
  if (!m_gpu) {
    SoftwareDevice::EndFrame();
    Present();
    return;
  }
  SetTarget(nullptr);
  FlushCpuGroup();
  ++m_stats.frames;
  Present();
  m_gpu->Evict();
}

bool SdlDevice::ReadPixels(const RectInt& rect, std::vector<Color32>& out, RectInt& clipped) {
  if (!OnGpuScreen()) return SoftwareDevice::ReadPixels(rect, out, clipped);
  FlushCpuGroup();
  if (!ClipReadRect(rect, m_width, m_height, clipped)) return false;
  out.resize(static_cast<size_t>(clipped.width) * clipped.height);
  // The frame's rows are the engine's, so SDL's rows from the top are ours from the bottom.
  SDL_Rect r = ToSdl(clipped);
  // Between frames the renderer draws to the window; the frame texture keeps the last frame.
  SDL_Texture* current = SDL_GetRenderTarget(m_renderer);
  if (current != m_gpu->frame) SDL_SetRenderTarget(m_renderer, m_gpu->frame);
  if (SDL_RenderReadPixels(m_renderer, &r, SDL_PIXELFORMAT_ABGR8888, out.data(), clipped.width * 4) != 0) {
    Log::Error(std::string("SdlDevice: reading the frame failed: ") + SDL_GetError());
    std::fill(out.begin(), out.end(), Color32{0, 0, 0, 255});
  }
  if (current != m_gpu->frame) {
    SDL_SetRenderTarget(m_renderer, current);
    m_gpu->clip = {-1, -1, -1, -1};
  }
  return true;
}

const std::vector<Color32>& SdlDevice::screenPixels() const {
  if (!m_gpu) return SoftwareDevice::screenPixels();
  Gpu& g = *m_gpu;
  if (g.readBackValid) return m_screen;
  auto* self = const_cast<SdlDevice*>(this);
  if (!m_target) self->FlushCpuGroup();
  // After the frame was presented the renderer draws to the window again; the frame texture
  // still holds the picture.
  SDL_Texture* current = SDL_GetRenderTarget(m_renderer);
  if (current != g.frame) SDL_SetRenderTarget(m_renderer, g.frame);
  SDL_RenderSetClipRect(m_renderer, nullptr);
  g.clip = {-1, -1, -1, -1};
  if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, self->m_screen.data(), m_width * 4) != 0)
    Log::Error(std::string("SdlDevice: reading the frame failed: ") + SDL_GetError());
  if (current != g.frame) SDL_SetRenderTarget(m_renderer, current);
  g.readBackValid = true;
  return m_screen;
}

void SdlDevice::Present() {
  if (!isOpen() || x11::WindowLost()) return;
  if (m_surface) {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);  // made again after a resize
    if (!surface) return;
    SDL_Rect box = Letterbox(surface->w, surface->h);
    if (box.w <= 0 || box.h <= 0) return;
    const Uint32 format = surface->format->format;
    const bool oneToOne = box.w == m_width && box.h == m_height && box.x == 0 && box.y == 0;
    if (oneToOne && (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888 ||
                     format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888)) {
      // The frame at its own size goes into the window's pixels in one pass, rows flipped
      // and red and blue swapped where the window wants them so, with no copy in between.
      if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
      const bool swap = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
      for (int y = 0; y < m_height; ++y) {
        // The frame's rows are read bottom-up, against the direction the prefetcher follows.
        if (y + 1 < m_height) {
          const char* next = reinterpret_cast<const char*>(m_screen.data() + static_cast<size_t>(m_height - 2 - y) * m_width);
          for (size_t b = 0; b < static_cast<size_t>(m_width) * 4; b += 64) __builtin_prefetch(next + b);
        }
        CopyRow(m_screen.data() + static_cast<size_t>(m_height - 1 - y) * m_width,
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch),
                m_width, swap);
      }
#if defined(__SSE2__)
      _mm_sfence();
#endif
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
      SDL_UpdateWindowSurface(m_window);
      return;
    }
    m_present.resize(static_cast<size_t>(box.w) * box.h);
    ScalePicture(m_screen.data(), m_width, m_height, m_present.data(), box.w, box.h, true);
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    SDL_Rect bars[4] = {{0, 0, surface->w, box.y},
                        {0, box.y + box.h, surface->w, surface->h - box.y - box.h},
                        {0, box.y, box.x, box.h},
                        {box.x + box.w, box.y, surface->w - box.x - box.w, box.h}};
    for (const SDL_Rect& r : bars)
      if (r.w > 0 && r.h > 0) SDL_FillRect(surface, &r, black);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* pixels = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(box.y) * surface->pitch +
                   static_cast<size_t>(box.x) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(box.w, box.h, SDL_PIXELFORMAT_ABGR8888, m_present.data(), box.w * 4, surface->format->format,
                      pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(m_window);
    return;
  }
  if (!m_gpu) {
    if (!m_frame) return;
    // Rows go up as the engine stores them; the copy below is drawn flipped.
    SDL_UpdateTexture(m_frame, nullptr, m_screen.data(), m_width * 4);
  }
  SDL_SetRenderTarget(m_renderer, nullptr);
  SDL_RenderSetClipRect(m_renderer, nullptr);
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
  SDL_Rect box = Letterbox(ow, oh);
  // The frame's rows run bottom-up; the window's top-down.
  SDL_RenderCopyEx(m_renderer, m_gpu ? m_gpu->frame : m_frame, nullptr, &box, 0, nullptr, SDL_FLIP_VERTICAL);
  SDL_RenderPresent(m_renderer);
}

}  // namespace engine
