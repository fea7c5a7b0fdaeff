// Texture and screenshot pictures go through the engine's codec (engine/codec/Image.h); this
// file only converts between its top-row-first buffers and the engine's bottom-up pixels.
#include <cstdio>
#include <cstring>

#include "engine/codec/Image.h"
#include "engine/log/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {
// Reverses the row order: at height 3, source row 0 lands in row 2. Sizes must be positive, which
// both callers check first.
Image ToImage(int width, int height, const Color32* bottomUp) {
  Image img;
  img.width = width;
  img.height = height;
  img.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    std::memcpy(&img.rgba[static_cast<size_t>(height - 1 - y) * width * 4], bottomUp + static_cast<size_t>(y) * width,
                static_cast<size_t>(width) * 4);
  return img;
}
}  // namespace

std::vector<uint8_t> EncodePixelsPng(int width, int height, const Color32* bottomUpPixels) {
  // An empty result is the failure signal that WritePng tests for.
  if (width <= 0 || height <= 0 || !bottomUpPixels) return {};
  return EncodePng(ToImage(width, height, bottomUpPixels));
}

std::vector<uint8_t> EncodePixelsJpg(int width, int height, const Color32* bottomUpPixels, int quality) {
  if (width <= 0 || height <= 0 || !bottomUpPixels) return {};
  // Quality is brought into 1 to 100, so 0 becomes 1 and 250 becomes 100.
  return EncodeJpeg(ToImage(width, height, bottomUpPixels), Mathf::Clamp(quality, 1, 100));
}

bool WritePng(const std::string& path, int width, int height, const Color32* bottomUpPixels) {
  std::vector<uint8_t> bytes = EncodePixelsPng(width, height, bottomUpPixels);
  if (bytes.empty()) {
    Log::Error("WritePng: could not encode " + path);
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    Log::Error("WritePng: cannot open " + path);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the expression so the file is closed even after a short write. It also
  // flushes buffered data, so an error at that point counts as failure.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) Log::Error("WritePng: cannot write " + path);
  return ok;
}

// Decodes to bottom-up pixels, replacing what the vector held. On failure the outputs are left
// untouched, since they are assigned only after the decoded size has been checked.
bool DecodePixels(const uint8_t* data, size_t size, int& width, int& height, std::vector<Color32>& bottomUp) {
  if (!data || size == 0) return false;
  std::optional<Image> img = DecodeImage(std::span<const uint8_t>(data, size), "texture");
  if (!img || img->width <= 0 || img->height <= 0) return false;
  const int w = img->width, h = img->height;
  bottomUp.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::memcpy(&bottomUp[static_cast<size_t>(y) * w], &img->rgba[static_cast<size_t>(h - 1 - y) * w * 4],
                static_cast<size_t>(w) * 4);
  width = w;
  height = h;
  return true;
}

}  // namespace engine
