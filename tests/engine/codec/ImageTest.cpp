/*
 * Checks the image codec by encoding generated pictures, decoding them again and comparing pixels.
 * PNG must come back byte for byte, while JPEG may drift within a limit. The refusal tests start
 * from valid encoded bytes and damage or shorten them, or lower the size cap, and then expect no
 * image. Logging is switched off during each test because many cases provoke errors on purpose.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/codec/Image.h"
#include "engine/log/Log.h"

using engine::Image;

namespace {

// Red grows to the right and green grows downwards, so swapped or mirrored pixels show up in a
// comparison. Alpha varies too, which lets the PNG test prove that it survives.
Image Gradient(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      // The max keeps a one-pixel side from dividing by zero. With w = 5, x = 2 gives 2 * 255 / 4
      // = 127.
      p[0] = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
      p[2] = 128;
      p[3] = static_cast<uint8_t>((x + y) % 256);
    }
  }
  return img;
}

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEnabled(false); }
  void TearDown() override { engine::Log::SetEnabled(true); }
};

TEST_F(ImageTest, PngRoundTripIsExact) {
  for (auto [w, h] : {std::pair{1, 1}, {37, 5}, {64, 64}}) {
    Image img = Gradient(w, h);
    auto png = engine::EncodePng(img);
    ASSERT_FALSE(png.empty());
    auto back = engine::DecodeImage(png);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    EXPECT_EQ(back->rgba, img.rgba);
  }
}

TEST_F(ImageTest, JpegRoundTripIsCloseAndOpaque) {
  Image img = Gradient(48, 32);
  auto jpg = engine::EncodeJpeg(img, 95);
  ASSERT_GT(jpg.size(), 4u);
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);
  auto back = engine::DecodeImage(jpg);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->width, 48);
  ASSERT_EQ(back->height, 32);
  // Largest difference over the three colour channels. Alpha is checked apart: JPEG stores none,
  // so the decoder has to fill in 255 whatever the source held.
  long worst = 0;
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    for (int c = 0; c < 3; ++c) worst = std::max<long>(worst, std::labs(long(img.rgba[i + c]) - back->rgba[i + c]));
    EXPECT_EQ(back->rgba[i + 3], 255);
  }
  EXPECT_LE(worst, 24);
}

TEST_F(ImageTest, RefusesDamagedTruncatedAndForeignData) {
  const auto png = engine::EncodePng(Gradient(40, 40));
  const auto jpg = engine::EncodeJpeg(Gradient(40, 40));
  auto cut = [](const std::vector<uint8_t>& v, size_t n) { return std::vector<uint8_t>(v.begin(), v.begin() + n); };
  std::vector<uint8_t> flipped = png;
  // The first 60 and last 20 bytes stay intact, so the signature, the header and the end chunk
  // still look right and the refusal has to come from the damaged middle.
  for (size_t i = 60; i < flipped.size() - 20; ++i) flipped[i] ^= 0x5A;
  const std::vector<uint8_t> html = {'<', 'h', 't', 'm', 'l', '>', 'x', '<', '/', 'h', 't', 'm', 'l', '>'};
  // The cuts follow the formats: 33 bytes are the PNG signature (8) plus the header chunk (25),
  // the last 12 bytes are the PNG end chunk, and the last 2 bytes of a JPEG are its end marker.
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"empty", {}},
      {"html error page", html},
      {"png header only", cut(png, 33)},
      {"png cut in half", cut(png, png.size() / 2)},
      {"png without end", cut(png, png.size() - 12)},
      {"png data scrambled", flipped},
      {"jpeg cut in half", cut(jpg, jpg.size() / 2)},
      {"jpeg without end marker", cut(jpg, jpg.size() - 2)},
      {"jpeg signature only", cut(jpg, 4)},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(engine::DecodeImage(bytes, name).has_value()) << name;
}

TEST_F(ImageTest, RefusesPicturesAboveTheCap) {
  // The cap is inclusive and holds for either side: width 300 passes at 300 but not at 256, and
  // height 300 fails at 299.
  const auto wide = engine::EncodePng(Gradient(300, 2));
  EXPECT_FALSE(engine::DecodeImage(wide, "wide", 256).has_value());
  EXPECT_TRUE(engine::DecodeImage(wide, "wide", 300).has_value());
  const auto tall = engine::EncodeJpeg(Gradient(2, 300));
  EXPECT_FALSE(engine::DecodeImage(tall, "tall", 299).has_value());

  // A header claiming 100000 x 1 is refused before any pixel is decoded.
  auto png = engine::EncodePng(Gradient(1, 1));
  // PNG stores the width high byte first: 0x000186A0 is 100000.
  png[16] = 0x00, png[17] = 0x01, png[18] = 0x86, png[19] = 0xA0;  // IHDR width
  EXPECT_FALSE(engine::DecodeImage(png).has_value());
}

TEST_F(ImageTest, EncodersRefuseInconsistentBuffers) {
  Image bad = Gradient(4, 4);
  // A 4 x 4 picture needs 64 bytes; 63 no longer match its size.
  bad.rgba.pop_back();
  EXPECT_TRUE(engine::EncodePng(bad).empty());
  EXPECT_TRUE(engine::EncodeJpeg(bad).empty());
  EXPECT_TRUE(engine::EncodePng(Image{}).empty());
}

TEST_F(ImageTest, FlipVerticalSwapsRows) {
  Image img = Gradient(3, 3);
  Image flipped = img;
  engine::FlipVertical(flipped);
  for (int y = 0; y < 3; ++y) {
    // A row is 3 pixels of 4 bytes, so 12 bytes. Row 0 must match flipped row 2, and row 1 stays
    // in place.
    EXPECT_TRUE(std::equal(img.rgba.begin() + y * 12, img.rgba.begin() + y * 12 + 12,
                           flipped.rgba.begin() + (2 - y) * 12));
  }
  engine::FlipVertical(flipped);
  EXPECT_EQ(flipped.rgba, img.rgba);
}

}  // namespace
