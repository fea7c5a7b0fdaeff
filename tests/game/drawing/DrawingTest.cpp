// The drawing family: the spray painter's pixel rules, chalk-line and spray boards, the colouring
// board's picture going to the nearest frame, and the frame's stored file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <span>

#include "Scripts/Component/ArtClassRoom/BlackboardComponent.h"
#include "Scripts/Component/ArtClassRoom/DrawingBoardComponent.h"
#include "Scripts/Component/ArtClassRoom/PictureFrameComponent.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Other/DrawAndShot.h"
#include "Scripts/Other/FingerDraw.h"
#include "Scripts/TestingScripts/Paint.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/codec/Image.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Files.h"
#include "engine/io/TempFolder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/drawing/DrawingFixture.h"

namespace drawing_test {

using namespace objects_test;
using Rindle::Component::BlackboardComponent;
using Rindle::Component::DrawingBoardComponent;
using Rindle::Component::PictureFrameComponent;
using Rindle::Core::BaseEvent;
using Rindle::Core::GlobalEventSystem;
using Rindle::Manager::VTouch;
using Rindle::Manager::VTouchInfo;
using Rindle::Other::BrushSettings;
using Rindle::Other::DrawLine;
using Rindle::Other::Paint;

// ---- the spray painter on a small buffer -------------------------------------------------------

// The blackboard's brush: 100 x 100 dabs of radius 50, strength 0.35, no added density.
std::shared_ptr<BrushSettings> BoardBrush() {
  auto brush = std::make_shared<BrushSettings>();
  brush->Type = Rindle::Other::BrushTypeEnum::Spray;
  brush->ConstantDraw = true;
  brush->ConnectDrawnBrushes = false;
  brush->UseAdditiveColors = true;
  brush->Area = Rindle::Halvo::MyRect(0, 0, 1, 1);
  auto size = std::make_shared<BrushSettings::BrushSizeSetting>();
  // With this size modifier the brush reports a width and height of 100, which the first buffer
  // test checks before it relies on the radius of 50.
  size->SizeMod = 2;
  size->Alpha = 0.35f;
  size->SprayThickness = 0;
  brush->Sizes = {size};
  return brush;
}

// Works on a bare painter without any board. The 200 x 160 buffer covers 4 x 3.2 world units from
// (-2, -1.6), which is 50 pixels a unit, so the world origin falls on pixel (100, 80).
class PaintBufferTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    paint.texWidth = 200;
    paint.texHeight = 160;
    paint.paintArae = Rindle::Halvo::MyRect(-2, -1.6f, 4, 3.2f);
    paint.brushes = {BoardBrush()};
    // Init takes no arguments, so the size, the area and the brushes have to be in the fields
    // before it is called.
    paint.Init();
  }
  void TearDown() override {
    paint.Dispose();
    ObjectsTest::TearDown();
  }
  // Rows follow one another with four bytes a pixel: (100, 80) starts at byte (80 * 200 + 100) * 4
  // = 64400. The pointer looks into the live buffer, so a test can keep it and see later dabs
  // through it.
  const uint8_t* Px(int x, int y) const { return paint.texPixels.data() + (y * paint.texWidth + x) * 4; }
  // Counts pixels with at least one byte set, which equals the painted pixels because the tests
  // start from a cleared buffer.
  int Changed() const {
    int n = 0;
    for (size_t i = 0; i < paint.texPixels.size(); i += 4)
      if (paint.texPixels[i] || paint.texPixels[i + 1] || paint.texPixels[i + 2] || paint.texPixels[i + 3]) ++n;
    return n;
  }
  Paint paint;
};

// Calls DrawSpray directly, without touches, so that each blend can be checked by its numbers. The
// order of dabs and uploads matters, because a pixel takes part in one blend between two uploads.
TEST_F(PaintBufferTest, DabRulesOnTheBuffer) {
  const BrushSettings& brush = *paint.brushes[0];
  EXPECT_EQ(brush.GetWidth(), 100);
  EXPECT_EQ(brush.GetHeight(), 100);

  // The painter's own colour is transparent black until the owner chooses one.
  paint.DrawSpray(brush, paint.paintColor, {100, 80});
  EXPECT_EQ(Changed(), 0);
  // The flag is raised by hand because no touch step does it here. The upload closes the round of
  // the transparent dab, so the next dab at the same place is measured on its own.
  paint.textureNeedsUpdate = true;
  paint.UpdateTexture();

  // An opaque dab moves the centre 35 % of the way, truncated, on every channel.
  const engine::Color32 c{200, 101, 7, 255};
  paint.DrawSpray(brush, c, {100, 80});
  const uint8_t* centre = Px(100, 80);
  EXPECT_EQ(centre[0], 70);   // 0.35 * 200
  EXPECT_EQ(centre[1], 35);   // 0.35 * 101 = 35.35
  EXPECT_EQ(centre[2], 2);    // 0.35 * 7 = 2.45
  EXPECT_EQ(centre[3], 89);   // 0.35 * 255 = 89.25
  // Nothing beyond the radius.
  EXPECT_EQ(Px(100, 80 + 51)[3], 0);
  EXPECT_EQ(Px(100 + 51, 80)[3], 0);

  // A second dab before the upload blends no pixel twice; after it, colour builds up.
  paint.DrawSpray(brush, c, {100, 80});
  // Still 70: this dab found its pixels already blended since the last upload and left them as
  // they were.
  EXPECT_EQ(centre[0], 70);
  paint.textureNeedsUpdate = true;
  paint.UpdateTexture();
  paint.DrawSpray(brush, c, {100, 80});
  // 70 + 0.35 * 130 is 115.5 and is cut to 115. This is the value that tells truncation from
  // rounding, which would give 116; the first dab's numbers come out the same either way.
  EXPECT_EQ(centre[0], static_cast<int>(70 + 0.35f * (200 - 70)));
  EXPECT_EQ(paint.CurrentTexture->GetPixel32(100, 80).r, 70) << "the texture shows the last upload";
  EXPECT_EQ(paint.CurrentTexture->sampledPixels()[80 * 200 + 100].r, 70) << "and draws it";
  // This index is pixel (160, 80), 60 pixels to the right of the centre and so outside the radius
  // of 50.
  EXPECT_EQ(paint.CurrentTexture->sampledPixels()[80 * 200 + 100 + 60].a, 0);
}

TEST_F(PaintBufferTest, DabsAtAndBeyondTheEdgeAreClipped) {
  const BrushSettings& brush = *paint.brushes[0];
  const engine::Color32 c{255, 0, 0, 255};
  // With a radius of 50 these dabs reach no further than pixel -250 on one side and begin at 450
  // on the other, so neither touches the 200 x 160 buffer.
  paint.DrawSpray(brush, c, {-300, -300});
  paint.DrawSpray(brush, c, {500, 500});
  EXPECT_EQ(Changed(), 0);
  // Centred on the corner, about a quarter of the dab lies inside; that part has to be painted and
  // the rest dropped. The dab at (199, 159) asks the same of the opposite corner.
  paint.DrawSpray(brush, c, {0, 0});
  EXPECT_GT(Px(0, 0)[3], 0);
  EXPECT_EQ(paint.texPixels.size(), size_t{200 * 160 * 4}) << "nothing written outside the buffer";
  paint.DrawSpray(brush, c, {199, 159});
  EXPECT_GT(Px(199, 159)[3], 0);
}

TEST_F(PaintBufferTest, StampWritesOpaqueColourExactlyOnTheSpritesOpaquePixels) {
  // A 4 x 4 picture: opaque on its diagonal and on one half-transparent pixel, clear elsewhere.
  auto tex = std::make_shared<engine::Texture2D>(4, 4);
  std::vector<engine::Color32> px(16, {0, 0, 0, 0});
  for (int i = 0; i < 4; ++i) px[i * 4 + i] = {9, 9, 9, 255};
  // Index 3 is pixel (3, 0). Its alpha of 10 is expected to count as part of the shape just like
  // 255 does, so the stamp takes its outline from the sprite but not its strength.
  px[3] = {9, 9, 9, 10};
  tex->SetPixels32(px);
  tex->Apply();
  auto sprite = engine::Sprite::Create(tex, {0, 0, 4, 4}, {0.5f, 0.5f});
  // A stamp paints over pixels already blended this frame.
  paint.DrawSpray(*paint.brushes[0], {0, 255, 0, 255}, {10, 10});
  // Surface 2 x 1.6 units (200 x 160 px): the stamp's lower-left corner at pixel (10, 10).
  engine::Bounds surface({0, 0, 0}, {2, 1.6f, 0});
  const engine::Vector3 e = sprite->bounds().extents;
  // The position is the stamp's centre, relative to the surface's. The extents are 0.02, so x is
  // 0.1 + 0.02 - 1 = -0.88; taking the extents off again gives a left edge at -0.9, which is 0.1
  // units or 10 pixels from the surface's edge at -1.
  engine::Vector2 pos{10 / 100.0f + e.x - 1, 10 / 100.0f + e.y - 0.8f};
  // The alpha of 77 must not reach the buffer: the loop below expects 255 under the shape, so a
  // stamp covers fully whatever alpha its colour has.
  const engine::Color32 blue{0, 0, 255, 77};
  paint.DrawShape(*sprite, pos, surface, blue);
  EXPECT_TRUE(paint.textureNeedsUpdate);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const uint8_t* p = Px(10 + x, 10 + y);
      const bool opaque = x == y || (x == 3 && y == 0);
      if (opaque) {
        EXPECT_EQ(p[2], 255) << x << "," << y;
        EXPECT_EQ(p[3], 255) << x << "," << y;
      } else {
        // The green dab underneath has no blue in it, so a blue of 255 here could come only from
        // the stamp writing on a clear sprite pixel.
        EXPECT_NE(p[2], 255) << x << "," << y;
      }
    }
  }
  // Clipped at the buffer's edge: a stamp hanging over the corner writes only what lies inside.
  paint.DrawShape(*sprite, {-1 + e.x - 0.02f, -0.8f + e.y - 0.02f}, surface, blue);
  // The stamp's corner now lies at pixel (-2, -2), so its diagonal pixel (2, 2) lands on (0, 0).
  // An offset lost while clipping would put another, possibly clear, sprite pixel here.
  EXPECT_EQ(Px(0, 0)[2], 255);
}

TEST_F(PaintBufferTest, QuadEdgesMayBeVertical) {
  // An axis-aligned band has two vertical edges: no division by zero, the inside is inside.
  engine::Vector2 a{10, 10}, b{30, 10}, c{30, 20}, d{10, 20};
  EXPECT_TRUE(Paint::IsPixelInsideRect(20, 15, a, b, c, d));
  // x = 10 lies exactly on the left edge, and the edge counts as inside. The two points after it
  // lie above and to the right of the band.
  EXPECT_TRUE(Paint::IsPixelInsideRect(10, 15, a, b, c, d));
  EXPECT_FALSE(Paint::IsPixelInsideRect(20, 25, a, b, c, d));
  EXPECT_FALSE(Paint::IsPixelInsideRect(40, 15, a, b, c, d));
}

// ---- strokes through touch steps ------------------------------------------------------------

class PainterStrokeTest : public PaintBufferTest {
 protected:
  void SetUp() override {
    PaintBufferTest::SetUp();
    // The painter is fed screen positions, so it needs a main camera to turn them into world
    // points; the base fixture sets none up.
    services->main = MakeCamera("Main Camera", 0, 0, true);
    // The painter's starting colour is transparent and would leave no trace, so strokes could not
    // be told from ignored touches.
    paint.paintColor = {255, 0, 0, 255};
  }
  // One step of one finger at a world point (108 pixels a unit, the screen centre at the origin).
  void Step(int finger, engine::TouchPhase phase, engine::Vector2 world, Rindle::NuboWorldBehaviour* grabbed = nullptr) {
    // The touch record is built anew for each step, so nothing is remembered in it from one step
    // to the next. Whatever joins the steps into a stroke has to be kept by the painter, and a
    // grabbing object has to be passed in again each time.
    VTouchInfo info(finger);
    info.touch = std::make_shared<VTouch>();
    info.touch->fingerID = finger;
    info.touch->touchPhase = phase;
    info.touch->position = {960 + world.x * 108, 540 + world.y * 108, 0};
    info.behaviour = engine::Ref<Rindle::NuboWorldBehaviour>(grabbed);
    paint.TouchPaint(&info);
    // The record ends with this call, so the flag that keeps the camera from moving is copied out
    // for the test to read.
    lastCantMove = info.cantMovingCam;
  }
  bool lastCantMove = false;
};

// Goes through one painter's strokes in sequence. Each part ends its stroke with an Ended step,
// because a stroke left open would decide how the next Began is taken.
TEST_F(PainterStrokeTest, WhatStartsAStrokeAndWhatIgnoresIt) {
  using P = engine::TouchPhase;
  // Began outside the area: moving in later paints nothing.
  Step(0, P::Began, {3, 0});
  // The area spans -2 to 2 in x, so the touch began outside at 3. This point is inside, yet the
  // beginning decides for the whole touch.
  Step(0, P::Moved, {0, 0});
  EXPECT_EQ(Changed(), 0);
  Step(0, P::Ended, {0, 0});

  // Began on a draggable object: nothing either.
  auto* can = Object("can", {0, 0, 0});
  Step(0, P::Began, {0, 0}, can);
  Step(0, P::Moved, {0, 0}, can);
  EXPECT_EQ(Changed(), 0);
  Step(0, P::Ended, {0, 0}, can);

  // Began inside (the step itself paints nothing), then each step paints under the finger.
  Step(0, P::Began, {0, 0});
  EXPECT_EQ(Changed(), 0);
  Step(0, P::Stationary, {0, 0});
  // A resting finger paints as well, and while it does the camera is told to stay still, or the
  // board would slide away under the stroke.
  EXPECT_TRUE(lastCantMove);
  int afterOne = Changed();
  EXPECT_GT(afterOne, 0);
  // A second finger is ignored while the first strokes.
  Step(1, P::Began, {1.5f, 1.2f});
  Step(1, P::Moved, {1.5f, 1.2f});
  // World (1.5, 1.2) is pixel ((1.5 + 2) * 50, (1.2 + 1.6) * 50) = (175, 140). That is about 96
  // pixels from the first finger's dab, too far for its radius of 50, so paint here would have to
  // come from the second finger.
  EXPECT_EQ(Px(175, 140)[3], 0);
  // The stroke ends only on its own finger's Ended.
  Step(1, P::Ended, {1.5f, 1.2f});
  EXPECT_TRUE(paint.candraw);
  Step(0, P::Ended, {0, 0});
  EXPECT_FALSE(paint.candraw);
  EXPECT_FALSE(lastCantMove);
}

// ---- boards in a room ----------------------------------------------------------------------------

TEST_F(BoardTest, ChalkBoardDrawsOnlyAfterAToolAndComesBackWithItsSettings) {
  auto* board = Board("board", {0, 0, 0}, true);
  ASSERT_TRUE(board->draw);
  Stroke({{0, 0}, {0.5f, 0}, {1, 0.2f}});
  EXPECT_TRUE(Lines(board).empty()) << "no tool chosen yet";

  // The tool lies well away from the board, so it cannot get in the way of the strokes.
  auto* chalk = Object("chalk", {5, 3, 0});
  chalk->data->name = "教室粉笔1";
  Choose(chalk, engine::Color(1, 0, 0, 1), 0.1f);
  // The choice is written into the board's own JSON object, which is what carries the tool over to
  // the later visit below.
  EXPECT_EQ(board->jObject["dc"], "FF0000FF");
  EXPECT_FLOAT_EQ(board->jObject["width"].get<float>(), 0.1f);
  EXPECT_EQ(board->jObject["active"], true);

  // In, out of the board and back in: one line per entry.
  Stroke({{0, 0}, {0.5f, 0}, {1, 0.2f}, {3, 0.2f}, {1, -0.5f}, {0.5f, -0.5f}});
  auto lines = Lines(board);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->sortingOrder(), 0);
  EXPECT_EQ(lines[1]->sortingOrder(), 1);
  EXPECT_EQ(Rindle::Other::DrawLine::ToRGBA(lines[0]->startColor()), "FF0000FF");
  EXPECT_FLOAT_EQ(lines[0]->startWidth(), 0.1f);
  EXPECT_GE(lines[0]->positionCount(), 3);

  // The next visit: a new board from the same JSON object draws at once; the old lines are gone.
  Rindle::Model::JObject kept = board->jObject;
  // The settings were copied out above because the board goes away here. A frame runs before the
  // second board is made, so the destruction requested here does not overlap with its first frame.
  board->Dispose(true);
  engine::Object::Destroy(board->gameObject());
  Run(1);
  EXPECT_EQ(DrawLine::order, 0) << "disposing a board restarts the shared order";
  auto* again = Board("board2", {0, 0, 0}, true, kept);
  EXPECT_TRUE(Lines(again).empty());
  // No tool is chosen in between, so colour and width can come only from the JSON handed to the
  // new board.
  Stroke({{0, 0}, {0.5f, 0}});
  lines = Lines(again);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Rindle::Other::DrawLine::ToRGBA(lines[0]->startColor()), "FF0000FF");
}

// The room camera takes a touch that began beside the board on its first move; dragged on
// onto the board it still draws (and stops panning there). The camera carries the scene's tag.
TEST_F(BoardTest, AStrokeThatTheRoomCameraTookDrawsOnceItReachesTheBoard) {
  // Has no behaviour of its own; it serves as an owner that a touch can be assigned to.
  struct CameraDrag : Rindle::NuboWorldBehaviour {};
  auto* board = Board("board", {0, 0, 0}, true);
  Choose(Object("chalk", {5, 3, 0}), engine::Color(1, 0, 0, 1), 0.1f);
  // Sitting on the main camera's object, it gives the touch an owner with the camera's tag, which
  // is how a touch held by the camera can be told from one held by a dragged object.
  auto* drag = services->main->gameObject()->AddComponent<CameraDrag>();
  ASSERT_TRUE(drag->gameObject()->CompareTag("MainCamera"));
  auto* tm = Rindle::Manager::TouchManager::Instance();
  // Takes a moving touch that nobody owns, unless camera movement has been ruled out for it. The
  // first move happens beside the board, so the camera owns the touch before it gets there.
  tm->onTouchMove->AddListener(Rindle::NuboAction<Rindle::Manager::VTouchInfo*>(drag, "CameraDrag.Move", [drag](Rindle::Manager::VTouchInfo* i) {
    if (!i->behaviour && !i->cantMovingCam) i->behaviour = engine::Ref<Rindle::NuboWorldBehaviour>(drag);
  }));
  // The first two points lie beyond the board's edge at 1.6 and the other three on it, hence at
  // least three positions in a single line.
  Stroke({{3, 0}, {2.5f, 0}, {1, 0}, {0.5f, 0}, {0, 0.2f}});
  // The manager is reached through a shared instance, so a listener that points at this room's
  // camera must be gone before the test ends.
  tm->onTouchMove->RemoveListener(Rindle::NuboAction<Rindle::Manager::VTouchInfo*>(drag, "CameraDrag.Move", [](Rindle::Manager::VTouchInfo*) {}));
  auto lines = Lines(board);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_GE(lines[0]->positionCount(), 3);
}

TEST_F(BoardTest, TwoBoardsShareOneLineOrder) {
  auto* left = Board("left", {-3, 0, 0}, true);
  auto* right = Board("right", {3, 0, 0}, true);
  // The choice is a global event, so this one call equips both boards.
  Choose(Object("chalk", {0, 4, 0}), engine::Color(0, 0, 1, 1), 0.1f);
  // Each board is 3.2 units wide around x = -3 or 3, which leaves a gap from -1.4 to 1.4; every
  // stroke here stays on one board.
  Stroke({{-3, 0}, {-2.5f, 0}});
  Stroke({{3, 0}, {3.5f, 0}});
  Stroke({{-3, 0.5f}, {-2.5f, 0.5f}});
  auto l = Lines(left), r = Lines(right);
  ASSERT_EQ(l.size(), 2u);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(l[0]->sortingOrder(), 0);
  EXPECT_EQ(r[0]->sortingOrder(), 1);
  // The left board's second line gets 2, not 1, because the right board's line was drawn in
  // between. With one count for both, a later line has the higher order whichever board it is on.
  EXPECT_EQ(l[1]->sortingOrder(), 2);
}

TEST_F(BoardTest, ColourlessChalkPicksARainbowColourAtEveryTouchDownAndTheEraserLoopsItsSound) {
  auto* board = Board("board", {0, 0, 0}, true);
  auto* chalk = Object("chalk", {5, 3, 0});
  chalk->data->name = "实验室粉笔7";
  Choose(chalk, std::nullopt, 0.1f);
  // Choosing the tool sets no colour yet; it is picked when a finger goes down.
  EXPECT_FALSE(board->jObject.contains("dc"));
  std::set<std::string> rainbow;
  // The listed colours are put through the same formatter as the board's stored colour, so the two
  // sets of strings can be compared directly.
  for (const char* c : DrawLine::HTML_COLORS) rainbow.insert(DrawLine::ToRGBA(ToolsByTovik::MyTools::TryParseHtmlString(c)));
  for (int i = 0; i < 3; ++i) {
    // This maps to pixel (1608, 972), on the screen but far off the board, whose half size is 1.6
    // x 1.1 units.
    Touch(engine::TouchPhase::Began, {6, 4});  // anywhere on the screen
    Touch(engine::TouchPhase::Ended, {6, 4});
    ASSERT_TRUE(board->jObject.contains("dc"));
    // Which colour comes up is left open, so the test asks only that it is one of the list.
    EXPECT_TRUE(rainbow.count(board->jObject["dc"].get<std::string>())) << board->jObject["dc"];
  }
  EXPECT_TRUE(sounds->items.empty()) << "a chalk plays no eraser sound";

  auto* eraser = Object("eraser", {-5, 3, 0});
  eraser->data->name = "黑板擦";
  Choose(eraser, engine::Color(1, 1, 1, 1), 0.5f);
  Touch(engine::TouchPhase::Began, {6, 4});
  Touch(engine::TouchPhase::Ended, {6, 4});
  EXPECT_EQ(sounds->items, std::vector<std::string>{"黑板擦"});
  // The eraser brought its own colour, so the touch-down has not replaced it with a rainbow one.
  EXPECT_EQ(board->jObject["dc"], "FFFFFFFF");
}

TEST_F(BoardTest, ColourBallsSplashOnlyOnASprayBoard) {
  auto* spray = Board("spray", {0, 0, 0}, false);
  auto* chalk = Board("chalk", {0, 5, 0}, true);
  ASSERT_TRUE(spray->PainterReady());
  EXPECT_FALSE(chalk->PainterReady());
  // Sprite 0 is the board's look, 1 a splash shape.
  spray->sprites = {Picture(320, 220, {1, 1, 1, 255}), Picture(20, 20, {255, 255, 255, 255})};

  // The first row is the accepted case. Apart from the ball's number, each refused row departs
  // from it in one respect: the place, the kind of object, or the kind of board. In the second row
  // the ball's left edge is at 2.3, past the board's edge at 1.6.
  struct Case {
    const char* name;
    engine::Vector3 at;
    BlackboardComponent* board;
    bool taken;
  } cases[] = {
      {"美术室颜色球1", {0, 0.5f, 0}, spray, true},
      {"美术室颜色球2", {2.5f, 0.5f, 0}, spray, false},  // beside the board
      {"颜料桶_黑", {0, 0.5f, 0}, spray, false},
      {"美术室颜色球3", {0, 5.5f, 0}, chalk, false},  // a chalk board has no paint buffer
  };
  int n = 0;
  for (const Case& c : cases) {
    auto* ball = Object("ball" + std::to_string(n++), c.at, {0.4f, 0.4f}, ComponentType::Default);
    ball->data->name = c.name;
    EXPECT_EQ(c.board->CanComeIn(ball), c.taken) << c.name;
  }

  auto* ball = Object("thrown", {0, 0.2f, 0}, {0.4f, 0.4f}, ComponentType::Default);
  ball->data->name = "美术室颜色球1";
  // Called without asking CanComeIn first; by the table above, a ball with this name over the
  // board would have been accepted before this call.
  spray->ComeIn(ball);
  EXPECT_FALSE(spray->CanComeIn(ball)) << "the board does not take the same ball back";
  EXPECT_TRUE(ball->gameObject()->activeSelf()) << "shown again in its new place";
  std::set<std::string> palette;
  // The board lists six-digit colours, while the formatter adds the alpha, so FF is appended to
  // make them comparable.
  for (auto& h : spray->htmlColors) palette.insert(h + "FF");
  int splashed = 0;
  const auto& px = spray->paint->texPixels;
  for (size_t i = 0; i < px.size(); i += 4) {
    if (px[i + 3] == 0) continue;
    ++splashed;
    // A stamp writes its colour unblended and opaque, so a splashed pixel matches a palette entry
    // exactly; a blended dab would give values in between.
    EXPECT_TRUE(palette.count(DrawLine::ToRGBA(engine::Color32{px[i], px[i + 1], px[i + 2], px[i + 3]}.ToColor())));
    // Stops after four painted pixels, as a sample is enough to check the colours.
    if (splashed > 3) break;
  }
  EXPECT_GT(splashed, 0);
  // This sound is looked up in the base recorder's list, not among the sound items that the
  // fixture's own recorder keeps.
  EXPECT_NE(std::find(services->sounds.begin(), services->sounds.end(), "3扔水球"), services->sounds.end());
}

TEST_F(BoardTest, SprayCanColourPaintsWhereAFingerThatBeganOnTheBoardMoves) {
  auto* spray = Board("spray", {0, 0, 0}, false);
  // The cast chooses the event constructor that takes a component; the event then has no tool and,
  // with no sender set, no colour.
  BaseEvent none(BlackboardComponent::ChoiceColorEvent, static_cast<BaseComponent*>(nullptr));
  GlobalEventSystem::Invoke(none);
  EXPECT_EQ(spray->paint->paintColor.a, 0) << "a choice without colour leaves the paint colour";
  BaseEvent red(BlackboardComponent::ChoiceColorEvent, static_cast<BaseComponent*>(nullptr));
  red.sender = engine::Color(1, 0, 0, 1);
  GlobalEventSystem::Invoke(red);
  EXPECT_EQ(spray->paint->paintColor, (engine::Color32{255, 0, 0, 255}));
  Stroke({{0, 0}, {0.2f, 0}, {0.4f, 0}});
  int painted = 0;
  // Starts at byte 3 and steps by four, so it looks at alpha alone and adds one for each pixel
  // that is not clear.
  for (size_t i = 3; i < spray->paint->texPixels.size(); i += 4) painted += spray->paint->texPixels[i] != 0;
  EXPECT_GT(painted, 0);
  // The sprite on show has the full width of the 320-pixel surface picture, so paint and board
  // match pixel for pixel across.
  EXPECT_EQ(spray->paintSr->sprite()->texture()->width(), 320);
}

// ---- colouring board and frames -------------------------------------------------------------------

class FrameTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // Pictures are written to the data folder, so it is pointed at a temporary one before a board
    // or frame exists.
    ASSERT_TRUE(engine::Files::SetDataFolder(m_folder.path()));
  }
  DrawingBoardComponent* ColouringBoard(engine::Vector3 at) {
    auto* go = engine::GameObject::Create("board");
    go->transform()->SetPosition(at);
    // The collider is larger than the 2.0 x 1.6 unit picture and leaves a border of 0.2 units on
    // each side.
    go->AddComponent<engine::BoxCollider>()->SetSize({2.4f, 2.0f, 0.1f});
    auto* area = engine::GameObject::Create("Area", go->transform());
    area->AddComponent<engine::SpriteRenderer>()->SetSprite(Picture(200, 160, {255, 255, 255, 255}));
    auto* b = go->AddComponent<DrawingBoardComponent>();
    b->data->instanceId = "board";
    b->data->name = "美术室涂色画板";
    b->data->canDrag = true;
    room->allComponets.Set("board", engine::Ref<BaseComponent>(b));
    Run(1);
    return b;
  }
  PictureFrameComponent* Frame(const std::string& id, const std::string& name, engine::Vector3 at,
                               Rindle::Model::JObject j = Rindle::Model::JObject::object()) {
    auto* go = engine::GameObject::Create(id);
    go->transform()->SetPosition(at);
    auto* f = go->AddComponent<PictureFrameComponent>();
    f->data->instanceId = id;
    f->data->name = name;
    f->jObject = std::move(j);
    // Copied from the JSON by hand before the first frame runs, so a stored picture's path is
    // already there when the frame looks for it.
    f->fillPath = Rindle::Model::RecordJson::ReadString(f->jObject, "fillPath");
    room->allComponets.Set(id, engine::Ref<BaseComponent>(f));
    Run(1);
    return f;
  }
  // Puts the panel where a drag would have left it and reports the release directly, without going
  // through the touch manager.
  void Release(DrawingBoardComponent* board, engine::Vector3 panelAt) {
    board->areaPanel->SetPosition(panelAt);
    board->TouchUp();
  }
  enginetest::TempFolder m_folder;
};

TEST_F(FrameTest, OnlyTheNearestFrameTakesThePictureAndKeepsItsFileName) {
  auto* board = ColouringBoard({-5, 0, 0});
  ASSERT_TRUE(board->drawshot);
  auto* near = Frame("f1", "涂色/画框..1", {0, 3, 0});
  auto* far = Frame("f2", "涂色画框2", {0.8f, 3, 0});
  // The panel is about 0.36 units from the first frame and 0.54 from the second, so the first must
  // win. The result is examined after three more frames, not straight after the release.
  Release(board, {0.3f, 3.2f, 0});
  Run(3);
  EXPECT_TRUE(near->fill->sprite());
  EXPECT_FALSE(far->fill->sprite()) << "one picture, one frame";
  EXPECT_EQ(near->jObject["fillPath"], "涂色画框1.png") << "a plain file name, separators and dots taken out";
  EXPECT_EQ(near->jObject["linePath"], "Texture2D/Meishu_w1_9");
  EXPECT_TRUE(engine::Files::Exists("涂色画框1.png"));
  EXPECT_EQ(board->index, 1) << "the board advances once";

  // Released at rest, far from every frame: nothing is taken.
  board->areaPanel->SetLocalPosition({0, 0, 0});
  // The panel is back at the board, at (-5, 0). The nearest frame, at (0, 3), is about 5.8 units
  // away.
  board->TouchUp();
  Run(3);
  EXPECT_EQ(board->index, 1);

  // A later visit shows the stored file.
  Rindle::Model::JObject kept = near->jObject;
  // This frame never received a picture itself; its fill can come only from the file named in the
  // copied record.
  auto* again = Frame("f3", "涂色画框1", {0, -4, 0}, kept);
  EXPECT_TRUE(again->fill->sprite());
}

TEST_F(FrameTest, StoredPicturesAreReadOnlyFromInsideTheDataFolder) {
  const std::string inside = (m_folder.path() / "pic.png").string();
  engine::Image img{2, 2, std::vector<uint8_t>(16, 200)};
  auto png = engine::EncodePng(img);
  ASSERT_TRUE(engine::Files::WriteBytes("pic.png", png));
  // A stored value resolves to a bare file name or to nothing. The last row begins with the data
  // folder's own path but climbs out through the parent, so comparing the beginning of the path
  // would not be enough to refuse it.
  struct Case {
    std::string stored;
    std::optional<std::string> name;
  } cases[] = {
      {"pic.png", "pic.png"},
      {inside, "pic.png"},  // records written with the absolute path
      {"/etc/passwd", std::nullopt},
      {"../pic.png", std::nullopt},
      {"sub/pic.png", std::nullopt},
      {(m_folder.path() / ".." / "pic.png").string(), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PictureFrameComponent::ResolveStored(c.stored), c.name) << c.stored;

  // Separators, dots and control characters are dropped and the rest is kept in order; if nothing
  // is left, the name becomes "frame". The explicit length of 4 is needed because the text
  // contains a zero character, at which a plain literal would end.
  for (auto [name, expected] : std::vector<std::pair<std::string, std::string>>{
           {"涂色画框1", "涂色画框1"}, {"../../x", "x"}, {"a\\b/c", "abc"}, {std::string("a\0b\x01", 4), "ab"},
           {"..", "frame"}, {"", "frame"}})
    EXPECT_EQ(PictureFrameComponent::SafeFileName(name), expected) << name;

  EXPECT_TRUE(PictureFrameComponent::LoadPicture("pic.png"));
  // The first half of a real PNG: it starts like a valid picture but its data breaks off, so
  // checking the beginning of the file cannot be enough.
  ASSERT_TRUE(engine::Files::WriteBytes("cut.png", std::span<const uint8_t>(png.data(), png.size() / 2)));
  EXPECT_FALSE(PictureFrameComponent::LoadPicture("cut.png"));
  std::vector<uint8_t> junk(64, 0x5A);
  ASSERT_TRUE(engine::Files::WriteBytes("junk.png", junk));
  EXPECT_FALSE(PictureFrameComponent::LoadPicture("junk.png"));
  // One pixel over the allowed side and a single pixel high, so the limit is tested with a small
  // buffer and an otherwise valid file.
  engine::Image wide{PictureFrameComponent::MaxPictureSide + 1, 1,
                     std::vector<uint8_t>((PictureFrameComponent::MaxPictureSide + 1) * 4, 1)};
  ASSERT_TRUE(engine::Files::WriteBytes("wide.png", engine::EncodePng(wide)));
  EXPECT_FALSE(PictureFrameComponent::LoadPicture("wide.png"));
  EXPECT_FALSE(PictureFrameComponent::LoadPicture("missing.png"));

  // A frame whose record points outside keeps an empty fill and will write under its own name.
  Rindle::Model::JObject j = Rindle::Model::JObject::object();
  j["fillPath"] = "/etc/passwd";
  auto* f = Frame("f", "涂色画框2", {0, 0, 0}, j);
  EXPECT_FALSE(f->fill->sprite());
  // Frame had filled in the path from the record, so it is the component that emptied it after
  // refusing the value.
  EXPECT_TRUE(f->fillPath.empty());
}

TEST_F(FrameTest, BucketColourIsKeptInThePreferences) {
  auto* board = ColouringBoard({-5, 0, 0});
  EXPECT_EQ(Rindle::Other::DrawLine::ToRGBA(board->drawshot->color), "25A8D3FF");
  BaseEvent green(Rindle::Other::DrawAndShot::ColorEvent, engine::Color(0, 1, 0, 1));
  GlobalEventSystem::Invoke(green);
  // The preference keeps a leading # that the formatter's own output lacks, so the two forms are
  // not interchangeable in comparisons.
  EXPECT_EQ(engine::PlayerPrefs::GetString("DrawingBoard"), "#00FF00FF");
  // An event without a colour turns on random colours for this drawer but does not touch the
  // preference.
  GlobalEventSystem::Invoke(BaseEvent(Rindle::Other::DrawAndShot::ColorEvent));
  EXPECT_TRUE(board->drawshot->randomColor);
  EXPECT_EQ(engine::PlayerPrefs::GetString("DrawingBoard"), "#00FF00FF") << "no colour keeps the stored one";
  // The next visit's drawer starts from the stored colour.
  Rindle::Other::DrawAndShot next(board->areaPanel.get(), 0.5f, nullptr);
  EXPECT_EQ(Rindle::Other::DrawLine::ToRGBA(next.color), "00FF00FF");
  // No board owns this drawer, so the test disposes of it itself.
  next.Dispose();
}

}  // namespace drawing_test
