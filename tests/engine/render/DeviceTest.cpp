/*
 * Draws small pictures with known colours on the CPU rasteriser and checks chosen pixels, then
 * does the same for texture edits, read-back, text and the SDL window. Drawing mostly goes through
 * DrawQuad, and At looks pixels up in the device's bottom-up screen buffer, with y = 0 as the
 * lowest row. The fixture tests read in the middle of an open frame, the others open their own.
 * The two tests that install a device through Graphics share that global slot, and have to empty
 * it again before they end. The last tests compare whole pictures: across bands, with and without
 * batching, and against a bilinear mix computed here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SoftwareDevice.h"

using namespace engine;

namespace {

// A quad as two triangles sharing the diagonal, in target pixels.
void DrawQuad(RenderDevice& dev, float x0, float y0, float x1, float y1, Color32 c, const Texture* tex = nullptr,
              MaskTest mask = MaskTest::None) {
  // Both y and v grow upwards, so row 0 of a texture lands on the quad's lower edge.
  RenderVertex v[4] = {{{x0, y0}, {0, 0}, c}, {{x1, y0}, {1, 0}, c}, {{x1, y1}, {1, 1}, c}, {{x0, y1}, {0, 1}, c}};
  uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  DrawState st;
  st.texture = tex;
  st.mask = mask;
  dev.DrawTriangles(v, 4, idx, 6, st);
}

// Rows are stored from the bottom with no padding: (5, 20) on a 64-wide target is index 20 * 64 +
// 5 = 1285. The caller must keep x and y inside the target.
Color32 At(const RenderDevice& dev, int x, int y) { return dev.screenPixels()[static_cast<size_t>(y) * dev.width() + x]; }

class SoftwareDeviceTest : public ::testing::Test {
 protected:
  SoftwareDevice dev{64, 32};
  // Leaves the frame open on opaque black, so a colour drawn with alpha a comes out as colour * a
  // / 255, which the expected values below rely on.
  void SetUp() override {
    dev.BeginFrame();
    dev.Clear({0, 0, 0, 255});
  }
};

}  // namespace

TEST_F(SoftwareDeviceTest, HalfTransparentQuadBlendsEveryPixelExactlyOnce) {
  // White at alpha 128 over black gives 128. A pixel missed would stay 0, and one drawn by both
  // triangles, as on the shared diagonal, would reach about 192.
  DrawQuad(dev, 0, 0, 64, 32, {255, 255, 255, 128});
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(At(dev, x, y).r, 128) << x << "," << y;
}

TEST_F(SoftwareDeviceTest, AdjacentQuadsNeitherOverlapNorLeaveGaps) {
  // The common edge at 10.5 runs exactly through the centres of pixel column 10, so the fill rule
  // has to give that column to one quad alone: 0 would be a gap, about 192 an overlap.
  DrawQuad(dev, 0, 0, 10.5f, 32, {255, 0, 0, 128});
  DrawQuad(dev, 10.5f, 0, 64, 32, {255, 0, 0, 128});
  for (int x = 0; x < 64; ++x) ASSERT_EQ(At(dev, x, 5).r, 128) << x;
}

TEST_F(SoftwareDeviceTest, OriginIsLowerLeftAndViewportClips) {
  // The viewport only clips: the quad is still placed in target pixels. (31, 15) is the last pixel
  // inside, and (32, 15) and (0, 16) are the first ones past its right and upper edges.
  dev.SetViewport({0, 0, 32, 16});
  DrawQuad(dev, 0, 0, 64, 32, {0, 255, 0, 255});
  EXPECT_EQ(At(dev, 0, 0), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(At(dev, 31, 15), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(At(dev, 32, 15), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(At(dev, 0, 16), (Color32{0, 0, 0, 255}));
}

TEST_F(SoftwareDeviceTest, MaskTestsInsideAndOutside) {
  RenderVertex v[4] = {{{0, 0}, {0, 0}}, {{16, 0}, {1, 0}}, {{16, 32}, {1, 1}}, {{0, 32}, {0, 1}}};
  uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  // The mask covers columns 0 to 15 at full height and stays in force for the two draws after it,
  // each of which tests it the opposite way.
  dev.DrawMask(v, 4, idx, 6, nullptr, 0.2f);
  DrawQuad(dev, 0, 0, 64, 16, {255, 0, 0, 255}, nullptr, MaskTest::Inside);
  DrawQuad(dev, 0, 16, 64, 32, {0, 0, 255, 255}, nullptr, MaskTest::Outside);
  EXPECT_EQ(At(dev, 5, 5).r, 255);   // inside the mask, red drawn
  EXPECT_EQ(At(dev, 40, 5).r, 0);    // outside, red refused
  EXPECT_EQ(At(dev, 5, 20).b, 0);    // inside, blue refused
  EXPECT_EQ(At(dev, 40, 20).b, 255); // outside, blue drawn
}

TEST_F(SoftwareDeviceTest, MaskUsesAlphaCutoffOfItsTexture) {
  Texture2D tex(2, 1);
  tex.SetFilterMode(FilterMode::Point);
  // Alpha 10 is 10 / 255 = 0.04, below the 0.2 cut-off, so the right texel leaves no mask. Point
  // filtering keeps the border sharp at column 32: pixel 10 reads u = 0.16, the left texel, and
  // pixel 50 reads u = 0.79, the right one.
  tex.SetPixels32({{255, 255, 255, 255}, {255, 255, 255, 10}});
  tex.Apply();
  RenderVertex v[4] = {{{0, 0}, {0, 0}}, {{64, 0}, {1, 0}}, {{64, 32}, {1, 1}}, {{0, 32}, {0, 1}}};
  uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  dev.DrawMask(v, 4, idx, 6, &tex, 0.2f);
  DrawQuad(dev, 0, 0, 64, 32, {255, 255, 255, 255}, nullptr, MaskTest::Inside);
  EXPECT_EQ(At(dev, 10, 10).r, 255);
  EXPECT_EQ(At(dev, 50, 10).r, 0);
}

TEST_F(SoftwareDeviceTest, TextureIsTintedAndSampledBottomUp) {
  Texture2D tex(1, 2);
  tex.SetFilterMode(FilterMode::Point);
  tex.SetPixel(0, 0, Color(1, 0, 0, 1));  // bottom row red
  tex.SetPixel(0, 1, Color(0, 0, 1, 1));  // top row blue
  tex.Apply();
  DrawQuad(dev, 0, 0, 64, 32, {255, 255, 255, 255}, &tex);
  EXPECT_EQ(At(dev, 3, 3), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(At(dev, 3, 30), (Color32{0, 0, 255, 255}));
  // The second quad is opaque and replaces the first, so red is just the texel times the tint: 255
  // * 128 / 255 = 128.
  DrawQuad(dev, 0, 0, 64, 32, {128, 255, 255, 255}, &tex);
  EXPECT_EQ(At(dev, 3, 3).r, 128);
}

TEST(Texture2DTest, EditsShowOnlyAfterApply) {
  Texture2D tex(2, 2);
  tex.SetPixel(1, 1, Color::red());
  EXPECT_EQ(tex.GetPixel(1, 1), Color::red());
  // GetPixel sees the edit at once, while the pixels used for sampling stay clear until Apply.
  // Index 3 is (1, 1) in a texture two wide.
  EXPECT_EQ(tex.sampledPixels()[3].a, 0);
  uint64_t v = tex.version();
  tex.Apply();
  EXPECT_EQ(tex.sampledPixels()[3], (Color32{255, 0, 0, 255}));
  EXPECT_GT(tex.version(), v);
}

TEST(Texture2DTest, BadInputLeavesTextureUnchanged) {
  Texture2D tex(2, 2);
  // This pixel is the witness: if a refused call below cleared or overwrote the texture, it would
  // no longer be green.
  tex.SetPixel(0, 0, Color::green());
  // Three colours for four pixels: a list of the wrong length is refused whole rather than copied
  // in part.
  EXPECT_FALSE(tex.SetPixels(std::vector<Color>(3, Color::red())));
  EXPECT_FALSE(tex.LoadRawTextureData(nullptr, 5));
  EXPECT_FALSE(tex.Reinitialize(0, 4));
  EXPECT_FALSE(tex.Reinitialize(-1, 4));
  const uint8_t junk[4] = {1, 2, 3, 4};
  EXPECT_FALSE(tex.LoadImage(junk, sizeof junk));
  EXPECT_EQ(tex.width(), 2);
  EXPECT_EQ(tex.GetPixel(0, 0), Color::green());
  tex.SetPixel(5, 5, Color::red());  // outside: dropped, not wrapped
  // Wrapping (5, 5) by the size of 2 would land on (1, 1), so that is the pixel which has to stay
  // clear.
  EXPECT_EQ(tex.GetPixel(1, 1), Color::clear());
}

TEST(Texture2DTest, ReinitializeResizesAndClears) {
  Texture2D tex(2, 2);
  tex.SetPixel(0, 0, Color::green());
  ASSERT_TRUE(tex.Reinitialize(3, 5));
  EXPECT_EQ(tex.width(), 3);
  EXPECT_EQ(tex.height(), 5);
  // 3 * 5 = 15 pixels, and the old green one is not carried over.
  EXPECT_EQ(tex.GetPixels().size(), 15u);
  EXPECT_EQ(tex.GetPixel(0, 0), Color::clear());
}

TEST(Texture2DTest, PngRoundTripKeepsPixelsAndOrientation) {
  Texture2D tex(3, 2);
  tex.SetPixel(0, 0, Color(1, 0, 0, 1));
  // Alpha 0.5 is 127.5 in bytes and is expected back as 128. The two marked corners lie on
  // different rows and columns, so a flip in either direction would move them.
  tex.SetPixel(2, 1, Color(0, 0, 1, 0.5f));
  std::vector<uint8_t> png = tex.EncodeToPNG();
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  // Starts at another size, so loading has to take the size from the picture.
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(png));
  EXPECT_EQ(back.width(), 3);
  EXPECT_EQ(back.height(), 2);
  EXPECT_EQ(back.GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(back.GetPixel32(2, 1), (Color32{0, 0, 255, 128}));
  EXPECT_EQ(back.sampledPixels()[0], (Color32{255, 0, 0, 255}));  // loading applies
  EXPECT_FALSE(tex.EncodeToJPG(90).empty());
}

// Read-back: origin lower left, clipped to the target, zero sizes refused.
TEST(ReadBackTest, ClipsToTargetAndRefusesZeroSize) {
  // The wanted rectangle is cut to the 64x32 target: 10 pixels from -5 leave 0 to 4, so 5, and 10
  // from 60 leave 64 - 60 = 4. One that starts at column 64 or ends before column 0 has nothing
  // left and is refused like an empty one.
  struct Case {
    RectInt want;
    bool ok;
    RectInt got;
  } cases[] = {
      {{0, 0, 10, 10}, true, {0, 0, 10, 10}},
      {{-5, -5, 10, 10}, true, {0, 0, 5, 5}},
      {{60, 28, 10, 10}, true, {60, 28, 4, 4}},
      {{0, 0, 0, 10}, false, {}},
      {{0, 0, 10, 0}, false, {}},
      {{0, 0, -3, 10}, false, {}},
      {{64, 0, 10, 10}, false, {}},
      {{-20, 0, 10, 10}, false, {}},
  };
  SoftwareDevice dev(64, 32);
  NullDevice null(64, 32);
  dev.BeginFrame();
  for (const Case& c : cases) {
    // Both devices must follow the same clipping rule, so code that reads back behaves alike with
    // either.
    for (RenderDevice* d : {static_cast<RenderDevice*>(&dev), static_cast<RenderDevice*>(&null)}) {
      std::vector<Color32> out;
      RectInt got{};
      EXPECT_EQ(d->ReadPixels(c.want, out, got), c.ok) << d->kind() << " " << c.want.x << "," << c.want.y;
      if (c.ok) {
        EXPECT_EQ(got, c.got);
        // The output is packed to the clipped size, with no filler for the part cut off.
        EXPECT_EQ(out.size(), static_cast<size_t>(got.width) * got.height);
      }
    }
  }
}

TEST(ReadBackTest, TextureReadPixelsFromScreenKeepsClippedOffset) {
  // Texture2D::ReadPixels is given no device and reads from the one installed here. Graphics takes
  // ownership, so dev is only a borrowed reference.
  Graphics::SetDevice(std::make_unique<SoftwareDevice>(16, 16));
  RenderDevice& dev = Graphics::device();
  dev.BeginFrame();
  DrawQuad(dev, 0, 0, 1, 1, {255, 0, 0, 255});  // pixel (0, 0) red
  dev.EndFrame();
  Texture2D tex(4, 4);
  ASSERT_TRUE(tex.ReadPixels(Rect(-1, -1, 4, 4), 0, 0));
  // Source (-1,-1) is outside, so screen pixel (0,0) lands at (1,1) of the texture.
  EXPECT_EQ(tex.GetPixel32(1, 1), (Color32{255, 0, 0, 255}));
  // Texture pixels whose source lies off the screen are left as they were, here still clear.
  EXPECT_EQ(tex.GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
  EXPECT_FALSE(tex.ReadPixels(Rect(0, 0, 0, 4), 0, 0));
  // Empties the shared slot for the tests that follow; dev must not be used after this.
  Graphics::SetDevice(nullptr);
}

TEST(ReadBackTest, RenderTextureTargetIsReadWhenActive) {
  Graphics::SetDevice(std::make_unique<SoftwareDevice>(16, 16));
  RenderDevice& dev = Graphics::device();
  RenderTexture rt(8, 8);
  dev.BeginFrame();
  dev.SetTarget(&rt);
  dev.Clear({0, 255, 0, 255});
  // Where drawing goes and where ReadPixels reads from are chosen separately: this sends drawing
  // back to the screen, and SetActive then picks the texture as the source. Green was cleared only
  // into rt, so finding it shows that the screen was not read.
  dev.SetTarget(nullptr);
  RenderTexture::SetActive(&rt);
  Texture2D tex(8, 8);
  ASSERT_TRUE(tex.ReadPixels(Rect(0, 0, 8, 8), 0, 0));
  EXPECT_EQ(tex.GetPixel32(7, 7), (Color32{0, 255, 0, 255}));
  // The active texture is a global pointer and rt is local, so it has to be reset before rt goes
  // out of scope.
  RenderTexture::SetActive(nullptr);
  Graphics::SetDevice(nullptr);
}

TEST(FontTest, RendersChineseAndEnglishIntoATexture) {
  auto font = Font::Get(32);
  ASSERT_TRUE(font);
  for (const char* text : {"School Town", "美术室"}) {
    auto tex = font->Render(text, {255, 0, 0, 255});
    ASSERT_TRUE(tex) << text;
    EXPECT_GT(tex->width(), 20);
    int opaque = 0;
    // Counts the solid inside of the strokes: the colour must be exactly the one asked for, while
    // softened edge pixels with alpha of 128 or less are passed over.
    for (const Color32& p : tex->GetPixels32()) opaque += p.a > 128 && p.r == 255 && p.g == 0;
    EXPECT_GT(opaque, 20) << text;
  }
  int w1, h1, w2, h2;
  ASSERT_TRUE(font->Measure("a", w1, h1));
  // The line break has to add a second line, which shows as a greater height.
  ASSERT_TRUE(font->Measure("a\nb", w2, h2));
  EXPECT_GT(h2, h1);
  // Empty text and a font file that cannot be opened both give null, so callers have to check the
  // result.
  EXPECT_EQ(font->Render(""), nullptr);
  EXPECT_EQ(Font::Get(20, "/nonexistent/font.ttf"), nullptr);
}

#include "engine/render/SdlDevice.h"

TEST(SdlDeviceTest, PresentsAndMapsWindowPointsThroughTheLetterbox) {
  SdlDevice dev(320, 180);
  if (!dev.isOpen()) GTEST_SKIP() << "no video driver";
  dev.BeginFrame();
  DrawQuad(dev, 0, 0, 10, 10, {255, 0, 0, 255});
  dev.EndFrame();
  EXPECT_EQ(dev.screenPixels()[0], (Color32{255, 0, 0, 255}));
  Vector2 p = dev.WindowToScreen(0, 0);  // window top-left is the screen's upper-left corner
  // Window y runs down and screen y runs up, so window row 0 becomes 180. The centre (160, 90) is
  // its own mirror image and stays where it is.
  EXPECT_NEAR(p.x, 0, 1e-3);
  EXPECT_NEAR(p.y, 180, 1e-3);
  p = dev.WindowToScreen(160, 90);
  EXPECT_NEAR(p.x, 160, 1e-3);
  EXPECT_NEAR(p.y, 90, 1e-3);
}

// Large targets are rasterised in bands on several threads; every pixel still sees every draw
// once and in order.
TEST(SoftwareDeviceBands, LargeTargetsDrawAcrossBandsInOrder) {
  SoftwareDevice dev(640, 480);
  dev.BeginFrame();
  // Nothing is cleared first: the expected 128 rests on a new device's screen starting with red at
  // 0.
  DrawQuad(dev, 0, 0, 640, 480, {255, 255, 255, 128});
  DrawQuad(dev, 100, 0, 101, 480, {255, 0, 0, 255});  // a one-pixel column over every band
  // Blue at alpha 128 over red leaves 255 * 127 / 255 = 127 red and 128 blue. Drawn in the other
  // order, the opaque red would hide the blue altogether.
  DrawQuad(dev, 100, 0, 101, 480, {0, 0, 255, 128});
  std::vector<Color32> out;
  RectInt got;
  ASSERT_TRUE(dev.ReadPixels({0, 0, 640, 480}, out, got));
  for (int y = 0; y < 480; ++y) {
    ASSERT_EQ(out[static_cast<size_t>(y) * 640 + 5].r, 128) << y;
    ASSERT_EQ(out[static_cast<size_t>(y) * 640 + 100], (Color32{127, 0, 128, 255})) << y;
  }
}

// What a later clear or opaque rectangle replaces is left out of the batch (cut, dropped, or a
// clear split around an opaque backdrop); the picture is the one drawn with every call
// flushed on its own, where nothing can be left out.
TEST(SoftwareDeviceCovers, DrawingLeftOutUnderLaterCoversLeavesThePictureAsDrawn) {
  Texture2D opaque(4, 4), translucent(4, 4);
  std::vector<Color32> a(16), b(16);
  // Every texel of the first texture has alpha 255, so a rectangle of it can replace what lies
  // below. The second reaches only 15 * 15 = 225, so whatever is under it must still be drawn.
  for (int i = 0; i < 16; ++i) {
    a[i] = {static_cast<uint8_t>(i * 16), 200, static_cast<uint8_t>(255 - i * 16), 255};
    b[i] = {255, static_cast<uint8_t>(i * 16), 40, static_cast<uint8_t>(i * 15)};
  }
  opaque.SetPixels32(a);
  opaque.Apply();
  translucent.SetPixels32(b);
  translucent.Apply();
  // Runs one fixed list of calls. With flushEach set, step sends each call to the picture before
  // the next is known; otherwise the calls may gather in a batch.
  auto frame = [&](SoftwareDevice& dev, bool flushEach) {
    auto step = [&] {
      if (flushEach) dev.Flush();
    };
    dev.BeginFrame();
    dev.Clear({10, 20, 30, 255}), step();
    DrawQuad(dev, 5, 5, 180, 110, {255, 255, 255, 255}, &opaque), step();  // a first camera's backdrop
    DrawQuad(dev, 20, 20, 60, 60, {255, 255, 255, 255}, &translucent), step();
    // Spans rows 90 to 117, while the later clear covers rows 0 to 99: only the lower part may be
    // left out, and the rows from 100 up must survive.
    DrawQuad(dev, 150, 90, 190, 118, {0, 0, 255, 128}), step();  // reaches above the next clear
    RenderVertex m[4] = {{{0, 0}, {}, {}}, {{100, 0}, {}, {}}, {{100, 120}, {}, {}}, {{0, 120}, {}, {}}};
    uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    dev.DrawMask(m, 4, idx, 6, nullptr, 0.5f, 1), step();
    // A second camera over the lower part: its clear, then a backdrop narrower than the clear.
    dev.SetViewport({0, 0, 200, 100});
    dev.Clear({90, 90, 90, 255}), step();
    DrawQuad(dev, 30, 0, 170, 100, {255, 255, 255, 255}, &opaque), step();
    DrawQuad(dev, 0, 50, 200, 70, {255, 255, 255, 255}, &translucent, MaskTest::Inside), step();
    DrawQuad(dev, 160, 10, 195, 40, {255, 0, 0, 255}), step();
    dev.SetViewport({0, 0, 200, 120});
    // With the full viewport back, this crosses row 100 and blends over both cameras' pictures.
    DrawQuad(dev, 40, 80, 90, 115, {255, 255, 255, 255}, &translucent), step();
    dev.EndFrame();
  };
  SoftwareDevice batched(200, 120), flushed(200, 120);
  // One thread on both devices leaves the flushing as the only difference between them.
  batched.SetThreads(1);
  flushed.SetThreads(1);
  frame(batched, false);
  frame(flushed, true);
  const auto &got = batched.screenPixels(), &want = flushed.screenPixels();
  int differing = 0;
  for (size_t i = 0; i < got.size(); ++i) differing += got[i] == want[i] ? 0 : 1;
  EXPECT_EQ(differing, 0);
  // The backdrop's colours where nothing covers it, the clear's frame around the second one.
  EXPECT_EQ(At(batched, 10, 110), At(flushed, 10, 110));
  // The second backdrop covers columns 30 to 169, so columns 10 and 180 still show the grey clear.
  // At (180, 5) the red quad, which starts at row 10, is not in the way either.
  EXPECT_EQ(At(batched, 10, 10), (Color32{90, 90, 90, 255}));
  EXPECT_EQ(At(batched, 180, 5), (Color32{90, 90, 90, 255}));
}

// A filtered texture drawn smaller than its size (and mirrored, and cut by the target's edge)
// reads, at every pixel, the four texels around the pixel's centre: each pixel against a
// bilinear mix worked out here in floating point, within the 8-bit weights' rounding.
TEST(SoftwareDeviceFiltering, RowsDrawnSmallerMixTheTexelsAroundEachPixel) {
  constexpr int kW = 40, kH = 3, kTargetW = 64, kTargetH = 16;
  // shrink is the number of texels per target pixel across: 40 texels at 1.6 make 25 pixels. A
  // negative left puts the first columns off the target, so from -9 only 16 of those 25 are drawn.
  struct Case {
    float shrink, left;
    bool mirrored, translucent;
  };
  const Case cases[] = {{1.6f, 2, false, false}, {2, 2, true, false}, {3, 1, false, true}, {7, 3, true, true},
                        {1.6f, -9, false, true}, {2.5f, -5, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "shrink " << c.shrink << " left " << c.left << (c.mirrored ? " mirrored" : "")
                                      << (c.translucent ? " translucent" : ""));
    Texture2D tex(kW, kH);
    std::vector<Color32> px(kW * kH);
    // The multipliers wrap around 256, so neighbouring texels differ strongly and reading the
    // wrong one shows. Translucent alphas run from 60 to 255.
    for (int i = 0; i < kW * kH; ++i)
      px[i] = {static_cast<uint8_t>(i * 97 % 256), static_cast<uint8_t>(i * 41 % 256), static_cast<uint8_t>(i * 13 % 256),
               static_cast<uint8_t>(c.translucent ? 60 + i * 29 % 196 : 255)};
    tex.SetPixels32(px);
    tex.Apply();
    SoftwareDevice dev(kTargetW, kTargetH);
    dev.SetThreads(1);
    dev.BeginFrame();
    dev.Clear({0, 0, 0, 255});
    const float x0 = c.left, x1 = c.left + kW / c.shrink;
    const float u0 = c.mirrored ? 1.0f : 0.0f, u1 = 1.0f - u0;
    RenderVertex v[4] = {{{x0, 0}, {u0, 0}}, {{x1, 0}, {u1, 0}}, {{x1, kTargetH}, {u1, 1}}, {{x0, kTargetH}, {u0, 1}}};
    uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    DrawState st;
    st.texture = &tex;
    dev.DrawTriangles(v, 4, idx, 6, st);
    dev.EndFrame();

    // Neighbours past the border repeat the edge texel, as clamped sampling does.
    auto texel = [&](int x, int y) -> const Color32& { return px[std::clamp(y, 0, kH - 1) * kW + std::clamp(x, 0, kW - 1)]; };
    int worst = 0;
    // Visits only pixels whose centre lies between x0 and x1: from left = 2 at 25 pixels wide,
    // columns 2 to 26. A negative left starts at column 0.
    for (int y = 0; y < kTargetH; ++y)
      for (int x = std::max(0, static_cast<int>(std::ceil(x0 - 0.5f))); x < kTargetW && x + 0.5f < x1; ++x) {
        double t = (x + 0.5 - x0) / (x1 - x0);
        // Texel centres sit at halves, hence the - 0.5. Mirrored at shrink 2 from left 2, pixel 2
        // has t = 0.5 / 20 = 0.025, so fu = 0.975 * 40 - 0.5 = 38.5: texels 38 and 39 in equal
        // parts.
        double fu = (c.mirrored ? 1 - t : t) * kW - 0.5, fv = (y + 0.5) / kTargetH * kH - 0.5;
        // Has to round down, not towards zero: in row 0, fv is about -0.41, which must give row -1
        // with weight 0.59 for the row above it.
        int iu = static_cast<int>(std::floor(fu)), iv = static_cast<int>(std::floor(fv));
        double tx = fu - iu, ty = fv - iv;
        double mixed[4];
        for (int ch = 0; ch < 4; ++ch) {
          // Reaches a channel by its offset from r, which needs r, g, b and a to be consecutive
          // bytes in Color32.
          auto at = [&](int dx, int dy) { return static_cast<double>((&texel(iu + dx, iv + dy).r)[ch]); };
          mixed[ch] = (at(0, 0) * (1 - tx) + at(1, 0) * tx) * (1 - ty) + (at(0, 1) * (1 - tx) + at(1, 1) * tx) * ty;
        }
        // Over the black screen the colour is the straight mix times its alpha.
        const Color32 got = At(dev, x, y);
        for (int ch = 0; ch < 3; ++ch)
          worst = std::max(worst, static_cast<int>(std::lround(std::fabs((&got.r)[ch] - mixed[ch] * mixed[3] / 255))));
      }
    EXPECT_LE(worst, 3);
  }
}
