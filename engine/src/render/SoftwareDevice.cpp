#include "engine/render/SoftwareDevice.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// Workers kept for the life of the process: a flush hands its bands to them and waits, so no
// thread is made or joined per frame.
class Pool {
 public:
  static Pool& Get() {
    static Pool pool;
    return pool;
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    for (auto& t : m_threads) t.join();
  }
  // Runs job(0) .. job(count - 1), job(0) on the caller, and returns when all are done.
  void Run(int count, const std::function<void(int)>& job) {
    if (count <= 1) {
      job(0);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      while (static_cast<int>(m_threads.size()) < count - 1) m_threads.emplace_back([this] { Work(); });
      m_job = &job;
      m_next = 1;
      m_count = count;
      m_pending = count - 1;
      ++m_generation;
    }
    m_wake.notify_all();
    job(0);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_pending == 0; });
    m_job = nullptr;
  }

 private:
  Pool() = default;
  void Work() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [&] { return m_stop || (m_generation != seen && m_next < m_count); });
      if (m_stop) return;
      seen = m_generation;
      while (m_next < m_count) {
        int index = m_next++;
        const auto* job = m_job;
        lock.unlock();
        (*job)(index);
        lock.lock();
        if (--m_pending == 0) m_done.notify_one();
      }
    }
  }
  std::mutex m_mutex;
  std::condition_variable m_wake, m_done;
  std::vector<std::thread> m_threads;
  const std::function<void(int)>* m_job = nullptr;
  int m_next = 0, m_count = 0, m_pending = 0;
  uint64_t m_generation = 0;
  bool m_stop = false;
};

// Below this many pixels of drawing a flush stays on one thread: waking workers costs more.
constexpr int64_t kThreadedWork = 512 * 1024;

bool Contains(const RectInt& outer, const RectInt& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool Empty(const RectInt& r) { return r.width <= 0 || r.height <= 0; }

RectInt Intersect(const RectInt& a, const RectInt& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

// What is left of r outside cover when that is one rectangle (cover spans r across one axis
// and reaches one of its ends), else r itself.
RectInt Cut(const RectInt& r, const RectInt& cover) {
  const int rx1 = r.x + r.width, ry1 = r.y + r.height, cx1 = cover.x + cover.width, cy1 = cover.y + cover.height;
  if (cover.x <= r.x && cx1 >= rx1) {
    if (cover.y <= r.y && cy1 > r.y) return {r.x, cy1, r.width, ry1 - cy1};
    if (cy1 >= ry1 && cover.y < ry1) return {r.x, r.y, r.width, cover.y - r.y};
  }
  if (cover.y <= r.y && cy1 >= ry1) {
    if (cover.x <= r.x && cx1 > r.x) return {cx1, r.y, rx1 - cx1, r.height};
    if (cx1 >= rx1 && cover.x < rx1) return {r.x, r.y, cover.x - r.x, r.height};
  }
  return r;
}

// Only covers this large are looked for: a small opaque sprite seldom hides much, and each
// cover is checked against the whole batch.
constexpr int64_t kCoverPixels = 128 * 128;

}  // namespace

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
  m_screenMaskDirty = false;
  if (!m_target) m_viewport = {0, 0, width, height};
}

void SoftwareDevice::SetThreads(int threads) { m_threads = std::max(0, threads); }

int SoftwareDevice::threads() const {
  if (m_threads > 0) return m_threads;
  // A process held to fewer cores (taskset, a container's CPU set) gains nothing from more
  // bands than it may run at once, and loses to their hand-offs.
  static const int cores = [] {
    int n = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
#endif
    return std::clamp(n, 1, 8);
  }();
  return cores;
}

void SoftwareDevice::BeginFrame() {
  SetTarget(nullptr);
  // The screen starts each frame black, as a cleared back buffer would (a camera's clear of
  // the whole screen right after replaces this one rather than painting it twice).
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
  // Rebinding the bound target only resets the viewport; its batch goes on.
  if (target != m_target) Flush();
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
  RasterTarget t = CurrentTarget();
  RectInt area;
  if (!ClipReadRect(m_viewport, t.width, t.height, area)) return;
  Hide(area);
  Command c;
  c.kind = Command::Kind::Clear;
  c.color = color;
  Record(c);
  m_commands.back().viewport = area;
}

void SoftwareDevice::Hide(const RectInt& cover) {
  if (Empty(cover)) return;
  for (size_t i = m_commands.size(); i-- > 0;) {
    Command& c = m_commands[i];
    // The mask buffer is not the picture: what a sprite mask writes stays.
    if (c.kind != Command::Kind::Clear && c.kind != Command::Kind::Triangles) continue;
    if (Empty(c.viewport)) continue;
    if (Contains(cover, c.viewport)) {
      c.viewport = {0, 0, 0, 0};
      continue;
    }
    const RectInt cut = Cut(c.viewport, cover);
    if (cut.x != c.viewport.x || cut.y != c.viewport.y || cut.width != c.viewport.width ||
        cut.height != c.viewport.height) {
      c.viewport = cut;
      continue;
    }
    // A clear with the cover inside it (a backdrop that leaves a frame around a picture) keeps
    // only the frame: up to four clears around the cover.
    const RectInt in = Intersect(c.viewport, cover);
    if (c.kind != Command::Kind::Clear || Empty(in)) continue;
    const RectInt r = c.viewport;
    const RectInt parts[4] = {{r.x, r.y, r.width, in.y - r.y},
                              {r.x, in.y + in.height, r.width, r.y + r.height - in.y - in.height},
                              {r.x, in.y, in.x - r.x, in.height},
                              {in.x + in.width, in.y, r.x + r.width - in.x - in.width, in.height}};
    Command piece = c;
    c.viewport = {0, 0, 0, 0};
    size_t at = i + 1;
    for (const RectInt& part : parts) {
      if (Empty(part)) continue;
      piece.viewport = part;
      m_commands.insert(m_commands.begin() + static_cast<std::ptrdiff_t>(at++), piece);
    }
  }
}

void SoftwareDevice::ClearMask() {
  // An untouched screen mask needs no clearing (the device tracks what it drew there).
  if (!m_target && !m_screenMaskDirty) return;
  if (!m_target) m_screenMaskDirty = false;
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
  if (indexCount < 3 || vertexCount == 0) return;
  Command c;
  c.kind = Command::Kind::Triangles;
  c.state = state;
  c.firstVertex = m_vertices.size();
  c.vertexCount = vertexCount;
  c.firstIndex = m_indices.size();
  c.indexCount = indexCount;
  RasterTarget t = CurrentTarget();
  RectInt cover;
  if (OpaqueCover(t.width, t.height, m_viewport, vertices, vertexCount, indices, indexCount, state, cover) &&
      static_cast<int64_t>(cover.width) * cover.height >= kCoverPixels)
    Hide(cover);
  m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
  m_indices.insert(m_indices.end(), indices, indices + indexCount);
  Record(c);
  // The draw's clip shrinks to the pixels its vertices can reach (a pixel of margin for the
  // snapping), so that later covers can tell what it is hidden by.
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (size_t i = 0; i < vertexCount; ++i) {
    const Vector2& p = vertices[i].position;
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  if (minX >= -1e6f && maxX <= 1e6f && minY >= -1e6f && maxY <= 1e6f) {
    const int x0 = static_cast<int>(std::floor(minX)) - 1, y0 = static_cast<int>(std::floor(minY)) - 1;
    const int x1 = static_cast<int>(std::ceil(maxX)) + 1, y1 = static_cast<int>(std::ceil(maxY)) + 1;
    m_commands.back().viewport = Intersect(m_commands.back().viewport, {x0, y0, x1 - x0, y1 - y0});
  }
}

void SoftwareDevice::DrawMask(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                              size_t indexCount, const Texture* texture, float alphaCutoff, uint8_t maskBit) {
  ++m_stats.maskDraws;
  if (indexCount < 3 || vertexCount == 0) return;
  if (!m_target) m_screenMaskDirty = true;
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
    if (Empty(clip)) continue;
    int y0 = std::max(clip.y, rowBegin), y1 = std::min(clip.y + clip.height, rowEnd);
    if (y1 <= y0) continue;
    clip.y = y0;
    clip.height = y1 - y0;
    switch (c.kind) {
      case Command::Kind::Clear: {
        RectInt r;
        if (!ClipReadRect(clip, t.width, t.height, r)) break;
        for (int y = r.y; y < r.y + r.height; ++y)
          FillPixels(t.pixels + static_cast<size_t>(y) * t.width + r.x, static_cast<size_t>(r.width), c.color);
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

int64_t SoftwareDevice::PrepareCommands(const RasterTarget& t) {
  int64_t work = 0;
  for (const Command& c : m_commands) {
    // Textures make their drawing copies here, on this thread, before any band reads them.
    if (c.state.texture) c.state.texture->isOpaque();
    RectInt r;
    if (c.kind == Command::Kind::ClearMask || !ClipReadRect(c.viewport, t.width, t.height, r)) continue;
    if (c.kind == Command::Kind::Clear) {
      work += static_cast<int64_t>(r.width) * r.height / 8;  // a fill is cheap per pixel
      continue;
    }
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (size_t i = 0; i < c.vertexCount; ++i) {
      const Vector2& p = m_vertices[c.firstVertex + i].position;
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    float w = std::clamp(std::min(maxX, static_cast<float>(r.x + r.width)) - std::max(minX, static_cast<float>(r.x)),
                         0.0f, static_cast<float>(r.width));
    float h = std::clamp(std::min(maxY, static_cast<float>(r.y + r.height)) - std::max(minY, static_cast<float>(r.y)),
                         0.0f, static_cast<float>(r.height));
    work += static_cast<int64_t>(w * h);
  }
  return work;
}

void SoftwareDevice::Flush() {
  if (m_commands.empty()) return;
  RasterTarget t = CurrentTarget();
  if (t.pixels && t.width > 0 && t.height > 0) {
    int64_t work = PrepareCommands(t);
    BeginRasterBatch();
    // Every band runs the whole command list over its own rows, so each pixel still sees the
    // commands in order and the result does not depend on the number of bands.
    int bands = work >= kThreadedWork ? threads() : 1;
    bands = std::max(1, std::min(bands, t.height / 16));
    Pool::Get().Run(bands, [&](int b) { RunCommands(t, t.height * b / bands, t.height * (b + 1) / bands); });
    if (m_target) m_target->MarkSampledChanged();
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
