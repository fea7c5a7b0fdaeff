// The CPU rasteriser keeps drawing the pictures it drew before it was made fast: recorded game
// frames (title, town map, a room, at 1920x1080) and a scene through every drawing path are
// replayed and compared with the frames written before the speed work.
#include <gtest/gtest.h>

#include "Pictures.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/SoftwareDevice.h"

using namespace engine;
using namespace render_test;

namespace {

struct Reference {
  const char* name;
  // Rounding differs a little where the fast loops blend in a different order (premultiplied
  // texels, filtered edges); nothing may move or change colour.
  int threshold;
  double maxOver;
};

void PrintTo(const Reference& r, std::ostream* os) { *os << r.name; }

// Draws a named picture: a recorded frame, or the scene of every path.
bool DrawPicture(const std::string& name, RenderDevice& dev) {
  if (name == "Paths") {
    PathsScene().Draw(dev);
    return true;
  }
  auto capture = FrameCapture::Load(DataPath(name + ".frame"));
  if (!capture) return false;
  capture->Replay(dev);
  return true;
}

class CpuPictures : public ::testing::TestWithParam<Reference> {};

TEST_P(CpuPictures, MatchTheFramesDrawnBefore) {
  const Reference& ref = GetParam();
  SoftwareDevice dev(64, 64);
  ASSERT_TRUE(DrawPicture(ref.name, dev)) << ref.name;
  const std::vector<Color32>& got = dev.screenPixels();
  const std::string file = DataPath(std::string(ref.name) + ".png");
  if (UpdatingReferences()) {
    ASSERT_TRUE(WritePng(file, dev.width(), dev.height(), got.data()));
    GTEST_SKIP() << "rewrote " << file;
  }
  int w = 0, h = 0;
  std::vector<Color32> want = LoadPng(file, w, h);
  ASSERT_FALSE(want.empty()) << file;
  ASSERT_EQ(w, dev.width());
  ASSERT_EQ(h, dev.height());
  Difference d = Compare(got, want, ref.threshold);
  EXPECT_LE(d.over, ref.maxOver) << ref.name << ": " << d << "; drawn: "
                                 << KeepForInspection(ref.name, w, h, got);
}

INSTANTIATE_TEST_SUITE_P(Frames, CpuPictures,
                         ::testing::Values(Reference{"Title", 2, 0.0005}, Reference{"Map", 2, 0.0005},
                                           Reference{"Room", 2, 0.0005}, Reference{"Paths", 2, 0.002}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bands drawn by the worker threads meet without a seam: a full-size frame drawn on several
// threads is the frame drawn on one, to the bit.
TEST(CpuRasteriserThreads, DrawTheSamePictureAsOneThread) {
  auto capture = FrameCapture::Load(DataPath("Map.frame"));
  ASSERT_TRUE(capture);
  SoftwareDevice one(8, 8), many(8, 8);
  one.SetThreads(1);
  many.SetThreads(5);
  capture->Replay(one);
  capture->Replay(many);
  Difference d = Compare(one.screenPixels(), many.screenPixels(), 0);
  EXPECT_TRUE(d.sameSize);
  EXPECT_EQ(d.worst, 0) << d;
}

// A picture drawn again exactly as in the frame before keeps its sampled colours: the frames
// after the first draw through them and must come out as the first, to the bit.
TEST(CpuRasteriserKeptPictures, DrawTheSameFrameAgainToTheBit) {
  for (const char* name : {"Title", "Map", "Room"}) {
    SCOPED_TRACE(name);
    auto capture = FrameCapture::Load(DataPath(std::string(name) + ".frame"));
    ASSERT_TRUE(capture);
    SoftwareDevice dev(8, 8);
    capture->Replay(dev);
    const std::vector<Color32> first = dev.screenPixels();
    const uint64_t keptBefore = KeptPictureDraws();
    for (int frame = 2; frame <= 3; ++frame) {
      capture->Replay(dev);
      Difference d = Compare(first, dev.screenPixels(), 0);
      EXPECT_EQ(d.worst, 0) << "frame " << frame << ": " << d;
    }
    EXPECT_GT(KeptPictureDraws(), keptBefore) << "no picture was drawn from kept colours";
  }
}

// A capture survives its file: the replayed frame is the frame that was drawn.
TEST(FrameCaptureTest, RecordsAndReplaysTheSameFrame) {
  auto recorder = std::make_unique<CaptureDevice>(std::make_unique<SoftwareDevice>(8, 8));
  CaptureDevice& rec = *recorder;
  PathsScene scene;
  scene.Draw(rec);
  const std::vector<Color32> drawn = rec.screenPixels();
  const std::string file = ::testing::TempDir() + "paths.frame";
  ASSERT_TRUE(rec.lastFrame().Save(file));
  auto loaded = FrameCapture::Load(file);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->drawCount(), rec.lastFrame().drawCount());
  SoftwareDevice replay(8, 8);
  loaded->Replay(replay);
  EXPECT_EQ(Compare(replay.screenPixels(), drawn, 0).worst, 0);
  std::filesystem::remove(file);
}

TEST(FrameCaptureTest, RefusesDamagedFiles) {
  const std::string file = ::testing::TempDir() + "damaged.frame";
  auto rec = std::make_unique<CaptureDevice>(std::make_unique<SoftwareDevice>(8, 8));
  PathsScene().Draw(*rec);
  ASSERT_TRUE(rec->lastFrame().Save(file));
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  auto write = [&](const std::string& b) { std::ofstream(file, std::ios::binary | std::ios::trunc) << b; };
  for (size_t cut : {size_t{0}, size_t{5}, size_t{40}, bytes.size() / 2, bytes.size() - 1}) {
    write(bytes.substr(0, cut));
    EXPECT_FALSE(FrameCapture::Load(file)) << "cut at " << cut;
  }
  std::string wrongMagic = bytes;
  wrongMagic[0] = 'X';
  write(wrongMagic);
  EXPECT_FALSE(FrameCapture::Load(file));
  // An index past the recorded geometry in the last call.
  std::string badCall = bytes;
  badCall[badCall.size() - 1] = '\x7f';
  write(badCall);
  EXPECT_FALSE(FrameCapture::Load(file));
  std::filesystem::remove(file);
}

}  // namespace
