// The drawing family seen from outside. Colouring: the picture dragged off the colouring board
// onto a frame is written into the data folder, its name and the board's next picture are
// stored, and after a restart the frame shows the file again. Chalk: a chalk chosen in the
// classroom draws on the board, the board keeps the chalk's settings and draws at once on the
// next visit. Spray: a spray can chosen in the art room paints the white board where a finger
// moves, and the colouring brush leaves strokes on the colouring board.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "Harness.h"
#include "engine/codec/Image.h"

namespace {

namespace fs = std::filesystem;
using e2e::E2E;
using e2e::Json;
using e2e::RunResult;
using e2e::Script;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// Rooms at 400 x 225: large enough to tell a stroke from the board behind it.
class RoomView : public E2E {
 protected:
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
  static Json Record(const RunResult& run, const std::string& room, const std::string& name) {
    for (auto& [id, r] : run.Objects(room))
      if (r.value("name", "") == name) return r;
    return nullptr;
  }
  static std::optional<engine::Image> ReadPicture(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return engine::DecodeImage(bytes, file.string());
  }
  // The screenshot's colour at a world point (screenshots are stored top row first).
  std::optional<Rgb> PixelAt(const engine::Image& screen, double worldX, double worldY) const {
    const int x = static_cast<int>(std::lround(ScreenX(worldX)));
    const int y = screen.height - 1 - static_cast<int>(std::lround(ScreenY(worldY)));
    if (x < 0 || x >= screen.width || y < 0 || y >= screen.height) return std::nullopt;
    const uint8_t* p = screen.rgba.data() + (static_cast<size_t>(y) * screen.width + x) * 4;
    return Rgb{p[0], p[1], p[2]};
  }
};

using Colouring = RoomView;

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
  Json frame = Record(run, "ArtClassRoom", "涂色画框1");
  ASSERT_TRUE(frame.is_object());
  EXPECT_EQ(frame.value("fillPath", ""), "涂色画框1.png");
  EXPECT_EQ(frame.value("linePath", ""), "Texture2D/Meishu_w1_9");
  EXPECT_FALSE(Record(run, "ArtClassRoom", "涂色画框2").contains("fillPath")) << "the other frame took nothing";
  EXPECT_EQ(Record(run, "ArtClassRoom", "美术室涂色画板").value("drawindex", -1), 1);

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

// The classroom board's surface: 3.2 x 2.2 units centred at (-0.5, 1.3); the chalks lie below it.
constexpr double kBoardX = -0.5, kBoardY = 1.3;

TEST_F(RoomView, AChosenChalkDrawsOnTheClassroomBoardAndTheBoardDrawsAtOnceNextTime) {
  Script first = NewScript();
  first.Play().EnterRoom("ClassRoom");
  first.TapObject("ClassRoom", 3.0, "教室粉笔2");
  first.Drag("ClassRoom", 3.5, ScreenX(kBoardX - 1.2), ScreenY(kBoardY), ScreenX(kBoardX + 1.2), ScreenY(kBoardY), 0.8);
  first.LeaveRoom("ClassRoom", 5.0);
  RunResult run = Run(first, 21);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  EXPECT_EQ(e2e::FaultLines(run), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(run));
  Json board = Record(run, "ClassRoom", "教室黑板");
  ASSERT_TRUE(board.is_object());
  EXPECT_EQ(board.value("active", false), true) << board.dump();
  ASSERT_TRUE(board.contains("dc") && board["dc"].is_string()) << board.dump();
  const std::string dc = board["dc"].get<std::string>();
  ASSERT_GE(dc.size(), 6u);
  EXPECT_GT(board.value("width", 0.0), 0.0);

  // Next visit: no chalk is picked up, yet the board draws in the stored colour.
  Script second = NewScript();
  second.Play().EnterRoom("ClassRoom");
  second.Drag("ClassRoom", 3.0, ScreenX(kBoardX - 1.2), ScreenY(kBoardY), ScreenX(kBoardX + 1.2), ScreenY(kBoardY), 0.8);
  const fs::path shot = m_dir / "chalk.png";
  RunResult again = Run(second, 16, {"--screenshot", shot.string()});
  ASSERT_EQ(again.exitCode, 0) << again.stderrText.substr(0, 2000);
  auto screen = ReadPicture(shot);
  ASSERT_TRUE(screen);
  const Rgb want{std::stoi(dc.substr(0, 2), nullptr, 16), std::stoi(dc.substr(2, 2), nullptr, 16),
                 std::stoi(dc.substr(4, 2), nullptr, 16)};
  // The line is a couple of pixels thick at this size: the pixel nearest its colour within a
  // few pixels of where it was drawn.
  auto distance = [](const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
  std::optional<Rgb> line;
  for (double dy = -3; dy <= 3; dy += 1) {
    auto p = PixelAt(*screen, kBoardX, kBoardY + dy / Ppu());
    if (p && (!line || distance(*p, want) < distance(*line, want))) line = p;
  }
  auto blank = PixelAt(*screen, kBoardX, kBoardY + 0.8);
  ASSERT_TRUE(line && blank);
  EXPECT_LT(distance(*line, want), 60) << dc << " drawn as " << line->r << "," << line->g << "," << line->b;
  EXPECT_GT(distance(*blank, want), 120) << "the board's own green above the stroke";
}

// The art room's white board paints over 2.4 x 1.6 units centred at (7.0, 1.55); the colouring
// board's panel is 2.0 x 1.6 units at (-4.8, -0.5), and the brush lies on the floor to its lower
// right, so that a brush dragged to the panel's left edge crosses its lower part.
constexpr double kWhiteX = 7.0, kWhiteY = 1.55;
constexpr double kPanelLeftX = -5.5, kPanelY = -0.5;

TEST_F(RoomView, TheSprayCanPaintsTheWhiteBoardAndTheBrushColoursThePanel) {
  Script script = NewScript();
  script.Play().EnterRoom("ArtClassRoom");
  script.TapObject("ArtClassRoom", 3.0, "喷漆罐0");
  script.Drag("ArtClassRoom", 3.5, ScreenX(kWhiteX - 0.9), ScreenY(kWhiteY), ScreenX(kWhiteX + 0.9), ScreenY(kWhiteY), 1.5);
  script.DragObject("ArtClassRoom", 5.5, "美术室涂色刷子", ScreenX(kPanelLeftX), ScreenY(kPanelY), 1.5);
  const fs::path shot = m_dir / "spray.png";
  RunResult run = Run(script, 21, {"--screenshot", shot.string()});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  EXPECT_EQ(e2e::FaultLines(run), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(run));
  auto screen = ReadPicture(shot);
  ASSERT_TRUE(screen);
  // The first can's red builds up where the finger went; the board stays white elsewhere.
  auto sprayed = PixelAt(*screen, kWhiteX, kWhiteY);
  auto white = PixelAt(*screen, kWhiteX, kWhiteY + 0.6);
  ASSERT_TRUE(sprayed && white);
  EXPECT_GT(sprayed->r - sprayed->g, 60) << sprayed->r << "," << sprayed->g << "," << sprayed->b;
  EXPECT_GT(white->g, 200);

  // The brush leaves the default stroke colour (#25A8D3) on the panel's paper where the finger
  // crossed it: a point near the end of the drag.
  std::optional<std::pair<double, double>> from;
  for (const auto& line : run.trace)
    if (line.value("kind", "") == "input" && line.value("object", "") == "美术室涂色刷子" && line.contains("point"))
      from = {line["point"][0].get<double>(), line["point"][1].get<double>()};
  ASSERT_TRUE(from) << "the brush was picked up";
  const double t = 0.92;
  const double sx = from->first + t * (ScreenX(kPanelLeftX) - from->first);
  const double sy = from->second + t * (ScreenY(kPanelY) - from->second);
  auto stroke = PixelAt(*screen, (sx - m_width / 2.0) / Ppu(), (sy - ScreenY(0)) / Ppu());
  ASSERT_TRUE(stroke);
  EXPECT_GT(stroke->b - stroke->r, 60) << stroke->r << "," << stroke->g << "," << stroke->b;
}

}  // namespace
