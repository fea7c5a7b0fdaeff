#pragma once
// Textures with raw RGBA access.
//
// A Texture2D keeps two copies of its pixels, as a GPU texture does: the readable copy that
// GetPixel/SetPixel/SetPixels edit, and the uploaded copy that drawing samples. Apply() copies
// the first into the second, so edits become visible only after Apply, exactly when game
// code expects them to. Rows are stored bottom-up: pixel (0, 0) is the lower-left corner.
//
// A RenderTexture is a drawing target: cameras render into its pixels, and it can be drawn
// like any texture. Textures are shared (std::shared_ptr) between sprites, materials and
// the resource cache; nothing else owns them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const RectInt&) const = default;
};

class Texture : public Object {
 public:
  ~Texture() override = default;

  int width() const { return m_width; }
  int height() const { return m_height; }
  FilterMode filterMode() const { return m_filter; }
  void SetFilterMode(FilterMode f) { m_filter = f; }
  TextureWrapMode wrapMode() const { return m_wrap; }
  void SetWrapMode(TextureWrapMode w) { m_wrap = w; }

  // Unique per texture object; devices key their uploaded copies by it.
  uint64_t id() const { return m_id; }
  // Bumped whenever the sampled pixels change (Apply, rendering into a render texture).
  uint64_t version() const { return m_version; }

  // The pixels that drawing samples, bottom-up, width*height entries.
  const Color32* sampledPixels() const { return m_sampled.data(); }
  Color32* mutableSampledPixels() { return m_sampled.data(); }
  void MarkSampledChanged() { ++m_version; }

  // Sample with the texture's filter and wrap mode at normalised (u, v); v = 0 is the bottom.
  Color32 Sample(float u, float v) const;

  // What the devices draw with: the sampled pixels premultiplied by their alpha, and whether
  // every one of them is opaque. Made again on first use after the sampled pixels change;
  // not to be called from several threads at once (the devices call it before they share a
  // draw out between threads).
  const Color32* premultipliedPixels() const;
  bool isOpaque() const;

 protected:
  Texture(int width, int height);
  void ResizeSampled(int width, int height);

  int m_width = 0, m_height = 0;
  FilterMode m_filter = FilterMode::Bilinear;
  TextureWrapMode m_wrap = TextureWrapMode::Clamp;
  std::vector<Color32> m_sampled;

 private:
  void UpdatePremultiplied() const;
  uint64_t m_id;
  uint64_t m_version = 1;
  mutable std::vector<Color32> m_premultiplied;
  mutable uint64_t m_premultipliedVersion = 0;
  mutable bool m_opaque = false;
};

class Texture2D : public Texture {
 public:
  // A new texture is transparent black until written, like a freshly created GPU texture
  // the game fills itself.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

  TextureFormat format() const { return m_format; }
  bool isReadable() const { return m_readable; }

  // Pixel access on the readable copy. Coordinates outside the texture are clamped or
  // wrapped by the wrap mode, as sampling does.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Normalised lookup with the filter (u, v in 0..1).
  Color GetPixelBilinear(float u, float v) const;

  std::vector<Color> GetPixels() const;
  // A block; returns an empty list when the block is not inside the texture.
  std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
  std::vector<Color32> GetPixels32() const;
  // Whole-texture writes need exactly width*height colours; a wrong count is refused with a
  // log line and the texture is left unchanged.
  bool SetPixels(const std::vector<Color>& colors);
  bool SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
  bool SetPixels32(const std::vector<Color32>& colors);
  bool SetPixels32(const Color32* colors, size_t count);

  // Raw RGBA bytes of the readable copy, bottom-up rows, 4 bytes a pixel.
  const uint8_t* GetRawTextureData() const { return reinterpret_cast<const uint8_t*>(m_pixels.data()); }
  uint8_t* GetRawTextureDataMutable() { return reinterpret_cast<uint8_t*>(m_pixels.data()); }
  size_t rawDataSize() const { return m_pixels.size() * 4; }
  bool LoadRawTextureData(const uint8_t* data, size_t size);

  // Uploads the readable copy so drawing shows it.
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

  // New size; contents become transparent black (not uploaded until Apply). Refuses
  // non-positive or absurd sizes and leaves the texture unchanged.
  bool Reinitialize(int width, int height);
  bool Resize(int width, int height) { return Reinitialize(width, height); }

  // Copies a rectangle of the active render target (the active render texture, else the
  // screen's last drawn frame) into this texture at (destX, destY). Rect origin is bottom
  // left; the part outside the source is skipped. Does not Apply. False when nothing was
  // read (zero size, no device, rectangle entirely outside).
  bool ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

  // PNG file bytes (top row first, as files store it); JPEG likewise with a quality 1..100.
  std::vector<uint8_t> EncodeToPNG() const;
  std::vector<uint8_t> EncodeToJPG(int quality = 75) const;
  // Decodes PNG or JPEG bytes, resizing the texture to the picture and uploading it.
  // Bad bytes are refused and leave the texture unchanged.
  bool LoadImage(const uint8_t* data, size_t size, bool markNonReadable = false);
  bool LoadImage(const std::vector<uint8_t>& bytes) { return LoadImage(bytes.data(), bytes.size()); }

  // A texture of one colour (used for placeholders and solid fills), already applied.
  static std::shared_ptr<Texture2D> Solid(int width, int height, Color32 c);
  static std::shared_ptr<Texture2D> whiteTexture();

 private:
  int Index(int x, int y) const;
  TextureFormat m_format;
  bool m_readable = true;
  std::vector<Color32> m_pixels;
};

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depth = 0);
  // Unbinds itself from the device and from active() so nothing keeps a dangling target.
  ~RenderTexture() override;
  // Reads and writes of whole-texture pixel blocks go through the device; this gives the
  // target's pixels to the rasteriser.
  Color32* pixels() { return m_sampled.data(); }
  std::vector<uint8_t>& mask() { return m_mask; }
  bool Reinitialize(int width, int height);

  // The target that ReadPixels reads from; null means the screen.
  static RenderTexture* active();
  static void SetActive(RenderTexture* rt);

 private:
  std::vector<uint8_t> m_mask;
};

}  // namespace engine
