// PNG/JPEG encode and decode for textures and screenshots. The stb functions are compiled
// static here so another module embedding stb cannot collide with these symbols.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/log/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// Files store the top row first; the engine keeps the bottom row first.
std::vector<uint8_t> TopDown(int width, int height, const Color32* bottomUp) {
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    std::memcpy(&rows[static_cast<size_t>(height - 1 - y) * width * 4], bottomUp + static_cast<size_t>(y) * width,
                static_cast<size_t>(width) * 4);
  return rows;
}
}  // namespace

std::vector<uint8_t> EncodePixelsPng(int width, int height, const Color32* bottomUpPixels) {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0 || !bottomUpPixels) return out;
  std::vector<uint8_t> rows = TopDown(width, height, bottomUpPixels);
  if (!stbi_write_png_to_func(AppendBytes, &out, width, height, 4, rows.data(), width * 4)) out.clear();
  return out;
}

std::vector<uint8_t> EncodePixelsJpg(int width, int height, const Color32* bottomUpPixels, int quality) {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0 || !bottomUpPixels) return out;
  std::vector<uint8_t> rows = TopDown(width, height, bottomUpPixels);
  if (!stbi_write_jpg_to_func(AppendBytes, &out, width, height, 4, rows.data(), Mathf::Clamp(quality, 1, 100)))
    out.clear();
  return out;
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
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) Log::Error("WritePng: cannot write " + path);
  return ok;
}

bool DecodePixels(const uint8_t* data, size_t size, int& width, int& height, std::vector<Color32>& bottomUp) {
  if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!pixels) return false;
  bottomUp.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::memcpy(&bottomUp[static_cast<size_t>(y) * w], pixels + static_cast<size_t>(h - 1 - y) * w * 4,
                static_cast<size_t>(w) * 4);
  stbi_image_free(pixels);
  width = w;
  height = h;
  return true;
}

}  // namespace engine
