/*
 * Turns PNG and JPEG bytes into RGBA pixels and back, using stb entirely in memory. Pixels are
 * rows of four bytes each with no padding, and the encoders check the buffer length against the
 * size before giving stb a raw pointer. DecodeImage runs its cheap checks on size and completeness
 * before the full decode. Failures are logged and returned as an empty optional or an empty
 * vector.
 */
#include "engine/codec/Image.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/log/Log.h"

// Static linkage keeps these copies private to this file, so another module of the engine may
// carry its own stb implementation without clashing symbols.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {

// JPEG stores each side in 16 bits, hence 65535, and PNG output shares the limit. The product is
// taken in size_t because the largest size would overflow an int. A 2 by 3 image needs exactly 24
// bytes.
bool ValidBuffer(const Image& image) {
  return image.width > 0 && image.height > 0 && image.width <= 65535 && image.height <= 65535 &&
         image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
}

// The JPEG decoder fills a cut-off scan with grey instead of failing, so a download that
// stopped early would pass as a picture. Entropy-coded data never holds an unstuffed 0xFF, so
// the end-of-image marker must follow the last start-of-scan marker of a complete file.
bool JpegLooksComplete(std::span<const uint8_t> bytes) {
  size_t lastScan = std::string_view::npos;
  // Searching from the back skips the earlier scans of a progressive file and any embedded
  // thumbnail with markers of its own. The caller has already matched two bytes, so size() - 1
  // cannot wrap.
  for (size_t i = bytes.size() - 1; i > 0; --i) {
    if (bytes[i - 1] == 0xFF && bytes[i] == 0xDA) {
      lastScan = i;
      break;
    }
  }
  if (lastScan == std::string_view::npos) return false;
  // Looks through the rest rather than at the last two bytes alone, since a complete file may
  // carry extra data after its end marker.
  for (size_t i = lastScan + 1; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xD9) return true;
  }
  return false;
}

// stb may deliver its output in several pieces, so each is added to the vector passed as context.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::optional<Image> DecodeImage(std::span<const uint8_t> bytes, std::string_view what, int maxDimension) {
  // stb takes the length as an int, so larger input is refused before the cast below.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    Log::Error("DecodeImage: " + std::string(what) + ": no picture data");
    return std::nullopt;
  }
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, comp = 0;
  // The header alone tells the size, so an oversized picture is refused before any allocation.
  if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &comp)) {
    Log::Error("DecodeImage: " + std::string(what) + ": not a PNG or JPEG picture (" + stbi_failure_reason() + ")");
    return std::nullopt;
  }
  if (w <= 0 || h <= 0 || w > maxDimension || h > maxDimension) {
    Log::Error("DecodeImage: " + std::string(what) + ": size " + std::to_string(w) + "x" + std::to_string(h) +
               " exceeds " + std::to_string(maxDimension));
    return std::nullopt;
  }
  const bool isJpeg = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
  if (isJpeg && !JpegLooksComplete(bytes)) {
    Log::Error("DecodeImage: " + std::string(what) + ": truncated JPEG picture");
    return std::nullopt;
  }
  // The final 4 makes stb convert to RGBA whatever the file holds; comp only reports the file's
  // own channel count.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &comp, 4);
  if (!pixels) {
    Log::Error("DecodeImage: " + std::string(what) + ": damaged picture (" + stbi_failure_reason() + ")");
    return std::nullopt;
  }
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return image;
}

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> out;
  if (!ValidBuffer(image)) {
    Log::Error("EncodePng: image buffer does not match its size");
    return out;
  }
  if (!stbi_write_png_to_func(Append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    Log::Error("EncodePng: encoding failed");
    // Pieces may already have been appended, and callers can recognise failure only by an empty
    // result.
    out.clear();
  }
  return out;
}

std::vector<uint8_t> EncodeJpeg(const Image& image, int quality) {
  std::vector<uint8_t> out;
  if (!ValidBuffer(image)) {
    Log::Error("EncodeJpeg: image buffer does not match its size");
    return out;
  }
  // stb treats quality 0 as its default of 90, so 0 has to become 1 to mean the lowest quality.
  quality = std::clamp(quality, 1, 100);
  if (!stbi_write_jpg_to_func(Append, &out, image.width, image.height, 4, image.rgba.data(), quality)) {
    Log::Error("EncodeJpeg: encoding failed");
    out.clear();
  }
  return out;
}

void FlipVertical(Image& image) {
  if (image.width <= 0 || image.height <= 1) return;
  const size_t row = static_cast<size_t>(image.width) * 4;
  // A longer buffer is accepted, and the bytes past the last row stay as they are.
  if (image.rgba.size() < row * static_cast<size_t>(image.height)) return;
  std::vector<uint8_t> tmp(row);
  // With 5 rows this swaps 0 with 4 and 1 with 3, then stops, leaving the middle row in place.
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = image.rgba.data() + row * static_cast<size_t>(top);
    uint8_t* b = image.rgba.data() + row * static_cast<size_t>(bottom);
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

}  // namespace engine
