#pragma once
// PNG and JPEG decoding and encoding into plain RGBA8 buffers, without a display.
// Rows are stored top row first, as the files hold them; textures whose origin is the bottom
// left corner go through FlipVertical.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

inline constexpr int kMaxImageDimension = 8192;

// Decodes a PNG or JPEG picture. Anything else, damaged or truncated data, and pictures wider or
// taller than maxDimension give nullopt with a log line naming `what` (a file name, a URL).
std::optional<Image> DecodeImage(std::span<const uint8_t> bytes, std::string_view what = "image",
                                 int maxDimension = kMaxImageDimension);
// Empty on failure (an image whose buffer does not match its size).
std::vector<uint8_t> EncodePng(const Image& image);
// quality 1..100; alpha is dropped.
std::vector<uint8_t> EncodeJpeg(const Image& image, int quality = 75);
void FlipVertical(Image& image);

}  // namespace engine
