// Colouring in the art classroom seen from outside: the picture dragged off the colouring board
// onto a frame is written into the data folder, its name and the board's next picture are
// stored, and after a restart the frame shows the file again.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Harness.h"
#include "engine/codec/Image.h"

namespace {

namespace fs = std::filesystem;
using e2e::E2E;
using e2e::Json;
using e2e::RunResult;
using e2e::Script;

class Colouring : public E2E {
 protected:
  // A screen large enough to tell the frame's picture from its own wood at a glance.
  void SetUp() override {
    E2E::SetUp();
    m_width = 400;
    m_height = 225;
  }
  // The room's view lies below the banner: 10.8 world units over the rest of the screen, the
  // camera at the room's origin. Screen points count from the bottom left.
  double Ppu() const { return (m_height - e2e::BannerHeight(m_height)) / 10.8; }
  double ScreenX(double worldX) const { return m_width / 2.0 + worldX * Ppu(); }
  double ScreenY(double worldY) const {
    double viewH = m_height - e2e::BannerHeight(m_height);
    return viewH / 2.0 + worldY * Ppu();
  }
  static Json Record(const RunResult& run, const std::string& name) {
    for (auto& [id, r] : run.Objects("ArtClassRoom"))
      if (r.value("name", "") == name) return r;
    return nullptr;
  }
};

// The frame "涂色画框1" hangs at (-1.8, 5.6) over the ground (world y -3.5); a dragged panel
// stands one unit above the finger.
constexpr double kFrameX = -1.8, kFrameY = 5.6 - 3.5;

TEST_F(Colouring, APictureDroppedOnAFrameIsKeptAndShownAfterARestart) {
  Script first = NewScript();
  first.Play().EnterRoom("ArtClassRoom");
  first.DragObject("ArtClassRoom", 4.0, "美术室涂色画板", ScreenX(kFrameX), ScreenY(kFrameY - 1.0), 1.2);
  first.LeaveRoom("ArtClassRoom", 7.0);
  RunResult run = Run(first, 23);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  EXPECT_EQ(e2e::FaultLines(run), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(run));

  const fs::path file = DataDir() / "涂色画框1.png";
  ASSERT_TRUE(fs::exists(file)) << "the frame wrote its picture";
  Json frame = Record(run, "涂色画框1");
  ASSERT_TRUE(frame.is_object());
  EXPECT_EQ(frame.value("fillPath", ""), "涂色画框1.png");
  EXPECT_EQ(frame.value("linePath", ""), "Texture2D/Meishu_w1_9");
  EXPECT_FALSE(Record(run, "涂色画框2").contains("fillPath")) << "the other frame took nothing";
  EXPECT_EQ(Record(run, "美术室涂色画板").value("drawindex", -1), 1);

  // The capture is the panel as it looked on the screen: the first picture's white circle in
  // the middle of a paper-white panel.
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto image = engine::DecodeImage(bytes, file.string());
  ASSERT_TRUE(image);
  EXPECT_GT(image->width, 20);
  const uint8_t* centre = image->rgba.data() + ((image->height / 2) * image->width + image->width / 2) * 4;
  EXPECT_GT(centre[0], 200);
  EXPECT_GT(centre[1], 200);
  EXPECT_GT(centre[2], 200);

  // A later run shows the stored picture in the frame.
  Script second = NewScript();
  second.Play().EnterRoom("ArtClassRoom");
  const fs::path shot = m_dir / "after.png";
  RunResult again = Run(second, 19, {"--screenshot", shot.string()});
  ASSERT_EQ(again.exitCode, 0) << again.stderrText.substr(0, 2000);
  std::ifstream pin(shot, std::ios::binary);
  std::vector<uint8_t> png((std::istreambuf_iterator<char>(pin)), {});
  auto screen = engine::DecodeImage(png, shot.string());
  ASSERT_TRUE(screen);
  // Screenshots are stored top row first.
  const int x = static_cast<int>(std::lround(ScreenX(kFrameX)));
  const int y = screen->height - 1 - static_cast<int>(std::lround(ScreenY(kFrameY)));
  ASSERT_TRUE(x >= 0 && x < screen->width && y >= 0 && y < screen->height);
  const uint8_t* p = screen->rgba.data() + (y * screen->width + x) * 4;
  EXPECT_GT(p[0], 200) << "the frame shows the white of the stored picture, not its own wood";
  EXPECT_GT(p[1], 200);
  EXPECT_GT(p[2], 200);
}

}  // namespace
