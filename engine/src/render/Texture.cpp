/*
 * Holds textures as rows of Color32 in CPU memory and samples, edits, loads and encodes them. The
 * base class owns the sampled pixels, a version number and a premultiplied copy that is rebuilt
 * when next asked for. Texture2D adds a second, editable array, and edits reach the sampled pixels
 * only through Apply, so the order is write first, then Apply. RenderTexture adds a mask with one
 * entry per pixel, and a shared pointer to the active one decides where ReadPixels reads.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {
// Atomic, so textures created on different threads still get different ids.
std::atomic<uint64_t> g_nextTextureId{1};
// Not an owner: the RenderTexture destructor clears it so that it can't dangle.
RenderTexture* g_activeRenderTexture = nullptr;
// Large enough for any picture the game makes, small enough that a bad size from data
// cannot exhaust memory.
constexpr int kMaxTextureSide = 16384;

bool ValidSize(int w, int h) { return w > 0 && h > 0 && w <= kMaxTextureSide && h <= kMaxTextureSide; }

// Needs size > 0. In C++ the remainder keeps the sign, so -1 % 4 is -1 and has to be lifted to 3
// for Repeat. Every other mode clamps to the edge pixel.
int WrapCoord(int v, int size, TextureWrapMode mode) {
  if (mode == TextureWrapMode::Repeat) {
    v %= size;
    return v < 0 ? v + size : v;
  }
  return v < 0 ? 0 : (v >= size ? size - 1 : v);
}
}  // namespace

Texture::Texture(int width, int height) : m_id(g_nextTextureId++) { ResizeSampled(width, height); }

// Old contents are lost: every pixel becomes transparent black. The new version makes the
// premultiplied copy stale. Texture2D has to resize m_pixels as well, because both arrays are
// indexed with the same width and height.
void Texture::ResizeSampled(int width, int height) {
  m_width = std::max(0, width);
  m_height = std::max(0, height);
  m_sampled.assign(static_cast<size_t>(m_width) * m_height, Color32{0, 0, 0, 0});
  ++m_version;
}

Color32 Texture::Sample(float u, float v) const {
  if (m_width == 0 || m_height == 0) return {0, 0, 0, 0};
  if (m_filter == FilterMode::Point) {
    // floor, not a plain cast, which rounds towards zero: u = -0.1 at width 4 gives -0.4, which
    // must be pixel -1 and not 0.
    int x = WrapCoord(static_cast<int>(std::floor(u * m_width)), m_width, m_wrap);
    int y = WrapCoord(static_cast<int>(std::floor(v * m_height)), m_height, m_wrap);
    return m_sampled[static_cast<size_t>(y) * m_width + x];
  }
  // Pixel centres lie at half positions, hence the 0.5. At width 4, u = 0.5 gives fx = 1.5: x0 is
  // 1 and tx is 128, an even mix of pixels 1 and 2.
  float fx = u * m_width - 0.5f, fy = v * m_height - 0.5f;
  float x0f = std::floor(fx), y0f = std::floor(fy);
  int tx = static_cast<int>((fx - x0f) * 256.0f), ty = static_cast<int>((fy - y0f) * 256.0f);
  // Both neighbours are wrapped separately, so with Repeat the last column blends into the first,
  // while clamping blends the edge pixel with itself.
  int x0 = WrapCoord(static_cast<int>(x0f), m_width, m_wrap), x1 = WrapCoord(static_cast<int>(x0f) + 1, m_width, m_wrap);
  int y0 = WrapCoord(static_cast<int>(y0f), m_height, m_wrap), y1 = WrapCoord(static_cast<int>(y0f) + 1, m_height, m_wrap);
  const Color32& a = m_sampled[static_cast<size_t>(y0) * m_width + x0];
  const Color32& b = m_sampled[static_cast<size_t>(y0) * m_width + x1];
  const Color32& c = m_sampled[static_cast<size_t>(y1) * m_width + x0];
  const Color32& d = m_sampled[static_cast<size_t>(y1) * m_width + x1];
  auto mix = [&](uint8_t pa, uint8_t pb, uint8_t pc, uint8_t pd) {
    // Weights are in 1/256 steps and multiply to a total of 65536 over both axes, which the shift
    // by 16 removes; 32768 rounds to nearest. The largest sum, 255 * 65536 + 32768, fits an int.
    int top = pa * (256 - tx) + pb * tx;
    int bottom = pc * (256 - tx) + pd * tx;
    return static_cast<uint8_t>((top * (256 - ty) + bottom * ty + 32768) >> 16);
  };
  return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

void Texture::UpdatePremultiplied() const {
  // The copy is reused while version and size both match, so code that changes m_sampled must also
  // raise m_version or old colours are returned.
  if (m_premultipliedVersion == m_version && m_premultiplied.size() == m_sampled.size()) return;
  m_premultiplied.resize(m_sampled.size());
  bool opaque = true;
  for (size_t i = 0; i < m_sampled.size(); ++i) {
    Color32 c = m_sampled[i];
    if (c.a != 255) {
      opaque = false;
      // round(c * a / 255), as the rasteriser's own products round
      auto mul = [a = c.a](uint8_t v) { return static_cast<uint8_t>(((v * a + 128) * 257) >> 16); };
      // For example, 200 at alpha 128 becomes 100. Opaque pixels skip this, as they would not
      // change.
      c = {mul(c.r), mul(c.g), mul(c.b), c.a};
    }
    m_premultiplied[i] = c;
  }
  // An empty texture counts as not opaque.
  m_opaque = opaque && !m_sampled.empty();
  m_premultipliedVersion = m_version;
}

// The pointer is good only until the copy is next rebuilt at another size, so fetch it again after
// a change.
const Color32* Texture::premultipliedPixels() const {
  UpdatePremultiplied();
  return m_premultiplied.data();
}

bool Texture::isOpaque() const {
  UpdatePremultiplied();
  return m_opaque;
}

// ---------------------------------------------------------------------------------------------

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(ValidSize(width, height) ? width : 0, ValidSize(width, height) ? height : 0), m_format(format) {
  // A bad size gives an empty 0x0 texture instead of an exception. GetPixel32 therefore tests for
  // empty pixels before Index, where Repeat would divide by zero.
  if (!ValidSize(width, height))
    Log::Error("Texture2D: invalid size " + std::to_string(width) + "x" + std::to_string(height));
  m_pixels.assign(static_cast<size_t>(m_width) * m_height, Color32{0, 0, 0, 0});
}

int Texture2D::Index(int x, int y) const {
  return WrapCoord(y, m_height, m_wrap) * m_width + WrapCoord(x, m_width, m_wrap);
}

// Coordinates outside the texture follow the wrap mode, unlike in SetPixel: x = 4 at width 4 reads
// column 0 with Repeat and column 3 when clamped.
Color32 Texture2D::GetPixel32(int x, int y) const {
  if (m_pixels.empty()) return {0, 0, 0, 0};
  return m_pixels[Index(x, y)];
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

void Texture2D::SetPixel(int x, int y, Color c) {
  // Writes outside the texture are dropped rather than wrapped onto another pixel.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  m_pixels[static_cast<size_t>(y) * m_width + x] = Color32(c);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  // Sample the readable copy with the same filter drawing uses.
  Texture2D& self = const_cast<Texture2D&>(*this);
  // Sample reads m_sampled, so the two equally sized arrays trade places for the call. The second
  // swap must always follow; as it restores the contents, the version stays as it is.
  std::swap(self.m_sampled, self.m_pixels);
  Color32 c = Sample(u, v);
  std::swap(self.m_sampled, self.m_pixels);
  return c.ToColor();
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out;
  out.reserve(m_pixels.size());
  for (const Color32& p : m_pixels) out.push_back(p.ToColor());
  return out;
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int bw, int bh) const {
  std::vector<Color> out;
  // The block must lie wholly inside; otherwise the result is empty. On success colour (x + i, y +
  // j) is at j * bw + i.
  if (x < 0 || y < 0 || bw <= 0 || bh <= 0 || x + bw > m_width || y + bh > m_height) {
    Log::Error("Texture2D.GetPixels: block outside the texture");
    return out;
  }
  out.reserve(static_cast<size_t>(bw) * bh);
  for (int j = 0; j < bh; ++j)
    for (int i = 0; i < bw; ++i) out.push_back(m_pixels[static_cast<size_t>(y + j) * m_width + x + i].ToColor());
  return out;
}

std::vector<Color32> Texture2D::GetPixels32() const { return m_pixels; }

bool Texture2D::SetPixels(const std::vector<Color>& colors) {
  if (colors.size() != m_pixels.size()) {
    Log::Error("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours for " +
               std::to_string(m_pixels.size()) + " pixels");
    return false;
  }
  for (size_t i = 0; i < colors.size(); ++i) m_pixels[i] = Color32(colors[i]);
  return true;
}

bool Texture2D::SetPixels(int x, int y, int bw, int bh, const std::vector<Color>& colors) {
  // Surplus colours are ignored here, while the whole-texture overload wants the exact count.
  // Everything is checked before the first write, so a refused call changes nothing.
  if (x < 0 || y < 0 || bw <= 0 || bh <= 0 || x + bw > m_width || y + bh > m_height ||
      colors.size() < static_cast<size_t>(bw) * bh) {
    Log::Error("Texture2D.SetPixels: block outside the texture or too few colours");
    return false;
  }
  for (int j = 0; j < bh; ++j)
    for (int i = 0; i < bw; ++i)
      m_pixels[static_cast<size_t>(y + j) * m_width + x + i] = Color32(colors[static_cast<size_t>(j) * bw + i]);
  return true;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& colors) { return SetPixels32(colors.data(), colors.size()); }

bool Texture2D::SetPixels32(const Color32* colors, size_t count) {
  if (count != m_pixels.size()) {
    Log::Error("Texture2D.SetPixels32: " + std::to_string(count) + " colours for " +
               std::to_string(m_pixels.size()) + " pixels");
    return false;
  }
  if (count) std::memcpy(m_pixels.data(), colors, count * sizeof(Color32));
  return true;
}

bool Texture2D::LoadRawTextureData(const uint8_t* data, size_t size) {
  // A null pointer is accepted only with size zero. The bytes are copied as they are, with no
  // conversion by m_format, so they must already have the layout of Color32.
  if (size != rawDataSize() || (size && !data)) {
    Log::Error("Texture2D.LoadRawTextureData: " + std::to_string(size) + " bytes for " +
               std::to_string(rawDataSize()));
    return false;
  }
  if (size) std::memcpy(m_pixels.data(), data, size);
  return true;
}

// Copies the whole texture each time, so make all edits first and apply once. The first argument
// has no effect, and m_readable can be cleared here but not set again.
void Texture2D::Apply(bool, bool makeNoLongerReadable) {
  m_sampled = m_pixels;
  MarkSampledChanged();
  if (makeNoLongerReadable) m_readable = false;
}

bool Texture2D::Reinitialize(int width, int height) {
  if (!ValidSize(width, height)) {
    Log::Error("Texture2D.Reinitialize: invalid size " + std::to_string(width) + "x" + std::to_string(height));
    return false;
  }
  ResizeSampled(width, height);
  m_pixels.assign(static_cast<size_t>(width) * height, Color32{0, 0, 0, 0});
  return true;
}

bool Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool) {
  RenderDevice& dev = Graphics::device();
  RenderTexture* previous = dev.target();
  RenderTexture* wanted = RenderTexture::active();
  // The device reads from its current target, so the active render texture is put in place just
  // for the read.
  if (wanted != previous) dev.SetTarget(wanted);
  RectInt want{static_cast<int>(std::floor(source.x)), static_cast<int>(std::floor(source.y)),
               static_cast<int>(std::floor(source.width)), static_cast<int>(std::floor(source.height))};
  std::vector<Color32> block;
  RectInt got;
  bool ok = dev.ReadPixels(want, block, got);
  // Restored before ok is examined, so a failed read also leaves the device with its former
  // target.
  if (wanted != previous) dev.SetTarget(previous);
  if (!ok) {
    Log::Error("Texture2D.ReadPixels: nothing to read in (" + std::to_string(want.x) + ", " + std::to_string(want.y) +
               ", " + std::to_string(want.width) + ", " + std::to_string(want.height) + ")");
    return false;
  }
  // Pixels clipped away at the source's left/bottom shift the block inside the destination.
  int offX = got.x - want.x, offY = got.y - want.y;
  // If want.x is -3 and got.x is 0, offX is 3 and the first column read lands at destX + 3. Pixels
  // falling outside this texture are dropped. Only m_pixels is written, so Apply is still needed.
  for (int j = 0; j < got.height; ++j) {
    int ty = destY + offY + j;
    if (ty < 0 || ty >= m_height) continue;
    for (int i = 0; i < got.width; ++i) {
      int tx = destX + offX + i;
      if (tx < 0 || tx >= m_width) continue;
      m_pixels[static_cast<size_t>(ty) * m_width + tx] = block[static_cast<size_t>(j) * got.width + i];
    }
  }
  return true;
}

// Encodes the editable pixels, so edits not yet applied are included.
std::vector<uint8_t> Texture2D::EncodeToPNG() const { return EncodePixelsPng(m_width, m_height, m_pixels.data()); }

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
  return EncodePixelsJpg(m_width, m_height, m_pixels.data(), quality);
}

bool Texture2D::LoadImage(const uint8_t* data, size_t size, bool markNonReadable) {
  int w = 0, h = 0;
  std::vector<Color32> pixels;
  // Decoding goes into locals, so a bad picture leaves the texture untouched.
  if (!DecodePixels(data, size, w, h, pixels) || !ValidSize(w, h)) {
    Log::Error("Texture2D.LoadImage: not a PNG or JPEG picture");
    return false;
  }
  // Apply makes the sampled copy; clearing it to the new size first would only be overwritten.
  m_width = w;
  m_height = h;
  m_pixels = std::move(pixels);
  // Until this call m_sampled still has the old size and doesn't match m_width and m_height, so
  // nothing may sample in between.
  Apply(false, markNonReadable);
  return true;
}

std::shared_ptr<Texture2D> Texture2D::Solid(int width, int height, Color32 c) {
  auto t = std::make_shared<Texture2D>(width, height);
  t->m_pixels.assign(t->m_pixels.size(), c);
  t->Apply();
  return t;
}

// One shared instance, made on first use; painting on it would change it for every user.
std::shared_ptr<Texture2D> Texture2D::whiteTexture() {
  static std::shared_ptr<Texture2D> white = [] {
    auto t = Solid(4, 4, Color32{255, 255, 255, 255});
    t->SetName("white");
    return t;
  }();
  return white;
}

// ---------------------------------------------------------------------------------------------

RenderTexture::RenderTexture(int width, int height, int) : Texture(ValidSize(width, height) ? width : 0,
                                                                   ValidSize(width, height) ? height : 0) {
  if (!ValidSize(width, height))
    Log::Error("RenderTexture: invalid size " + std::to_string(width) + "x" + std::to_string(height));
  m_mask.assign(m_sampled.size(), 0);
}

RenderTexture::~RenderTexture() {
  if (g_activeRenderTexture == this) g_activeRenderTexture = nullptr;
  // Checks for a device first, since a render texture can be destroyed when there is none. Both
  // raw pointers to this object are dropped before its memory goes.
  if (Graphics::hasDevice() && Graphics::device().target() == this) Graphics::device().SetTarget(nullptr);
}

// The mask must follow the pixel count. A bad size changes nothing and, unlike in Texture2D, isn't
// logged.
bool RenderTexture::Reinitialize(int width, int height) {
  if (!ValidSize(width, height)) return false;
  ResizeSampled(width, height);
  m_mask.assign(m_sampled.size(), 0);
  return true;
}

RenderTexture* RenderTexture::active() { return g_activeRenderTexture; }
// Only records the pointer: the caller keeps ownership, and the device target doesn't change until
// ReadPixels needs it.
void RenderTexture::SetActive(RenderTexture* rt) { g_activeRenderTexture = rt; }

}  // namespace engine
