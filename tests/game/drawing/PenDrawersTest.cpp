// The two finger drawers outside the game's flow: line strokes with stain reports, and the pen
// that paints into a board's picture.
#include <gtest/gtest.h>

#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Other/Drawing.h"
#include "Scripts/Other/DrawingBoard.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/drawing/DrawingFixture.h"

namespace drawing_test {

using Rindle::Core::BaseEvent;
using Rindle::Core::EventObjectHandler;
using Rindle::Core::GlobalEventSystem;
using Rindle::Other::Drawing;
using Rindle::Other::DrawingBoard;

class DrawingPenTest : public BoardTest {};

TEST_F(DrawingPenTest, StrokesFollowOneFingerAndReportStains) {
  auto* area = engine::GameObject::Create("area");
  auto* sr = area->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(Picture(320, 220, {255, 255, 255, 255}));
  auto* holder = engine::GameObject::Create("holder");
  auto* board = Object("board", {0, 0, 0}, {3.2f, 2.2f}, ComponentType::Default);
  Drawing d(holder->transform(), 0.2f, sr);
  // Left running, the drawer's own routine would add steps in the frames run below, and the stain
  // count would no longer follow from the hand-made steps.
  ToolsByTovik::IEnumeratorCenter::StopCoroutineTask(d.update);  // stepped by hand below
  d.target = engine::Ref<engine::Transform>(board->transform());
  int stains = 0;
  int token = 0;
  // The address of token serves as the handler's owner and is used again to unbind it. The handler
  // refers to a local counter, so it has to be unbound before the test returns.
  GlobalEventSystem::Bind(Drawing::StainEvent, EventObjectHandler(&token, "stain", [&](BaseEvent&) { ++stains; }));

  engine::Touch down{};
  down.fingerId = 0;
  down.phase = engine::TouchPhase::Began;
  down.position = {960, 540};
  engine::Touch other = down;
  other.fingerId = 1;
  other.position = {960 + 108, 540};
  // Both fingers go down in the same frame, so the drawer has to settle on one of them by itself.
  touches = {down, other};
  engine::FrameLoop::RunFrame();
  touches.clear();
  EXPECT_EQ(d.touchId, 0) << "the second finger is ignored";
  EXPECT_TRUE(d.isdrawing);

  for (int i = 0; i < 120; ++i) d.Step(1.0f / 60);  // two seconds inside the area
  // 120 steps of 1/60 second make two seconds, so one stain is reported for each second of drawing
  // inside the area.
  EXPECT_EQ(stains, 2);
  ASSERT_EQ(d.lines.size(), 1u);
  // Out of the area and back: a new stroke with the next order.
  d.touchPos = {960 + 5 * 108, 540, 0};
  d.Step(1.0f / 60);
  // 50 pixels up is about 0.46 units, inside the half height of 1.1; the position before it was 5
  // units to the right, past the half width of 1.6.
  d.touchPos = {960, 540 + 50, 0};
  d.Step(1.0f / 60);
  ASSERT_EQ(d.lines.size(), 2u);
  EXPECT_EQ(d.lines[1]->GetComponent<engine::LineRenderer>()->sortingOrder(),
            d.lines[0]->GetComponent<engine::LineRenderer>()->sortingOrder() + 1);

  GlobalEventSystem::Invoke(BaseEvent(Drawing::CleanEvent));
  // The strokes are checked after a frame, which gives their destruction time to take effect.
  Run(1);
  EXPECT_FALSE(d.lines[0]) << "the board's clearing removes the strokes";

  // Bounds scale about the world origin.
  d.bounds = engine::Bounds({10, 0, 0}, {2, 2, 0});
  // The edges at 9 and 11 move to 8.82 and 10.78, so the centre shifts as well, from 10 to 9.8.
  // Shrinking about the box's own centre would give 9.02 and 10.98.
  d.ChangeBounds();
  EXPECT_NEAR(d.bounds.min().x, 9 * 0.98f, 1e-4);
  EXPECT_NEAR(d.bounds.max().x, 11 * 0.98f, 1e-4);
  d.Dispose();
  GlobalEventSystem::UnBind(Drawing::StainEvent, EventObjectHandler(&token, "stain", [](BaseEvent&) {}));
}

TEST_F(DrawingPenTest, PenLeavesTransparentPixelsAndEdgeColumnsAlone) {
  // 20 x 10 pixels (0.2 x 0.1 units); column 10 transparent.
  auto tex = std::make_shared<engine::Texture2D>(20, 10);
  std::vector<engine::Color32> px(200, {255, 255, 255, 255});
  for (int y = 0; y < 10; ++y) px[y * 20 + 10] = {255, 255, 255, 0};
  tex->SetPixels32(px);
  tex->Apply();
  auto* go = engine::GameObject::Create("pen board");
  auto* sr = go->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(engine::Sprite::Create(tex, {0, 0, 20, 10}, {0.5f, 0.5f}));
  // A colour left in the preferences would replace the default that is checked next.
  engine::PlayerPrefs::DeleteKey("DrawingBoard");
  DrawingBoard pen(go->transform(), sr, 4, 3);
  EXPECT_EQ(Rindle::Other::DrawLine::ToRGBA(pen.pen_Colour), "038DFFFF");
  EXPECT_NE(sr->sprite()->texture(), tex) << "a copy is painted, not the picture itself";

  pen.ColourAt({-0.08f, 0, 0});  // pixel (2, 5): near the left edge
  // There is no drag loop here, so the end of the first call is set as the start of the next; the
  // second call then fills the way between the two.
  pen.previous_drag_position = pen.pixel_pos;
  pen.ColourAt({0.08f, 0, 0});  // pixel (18, 5): the stroke goes on from the last pixel
  auto painted = [&](int x, int y) { return pen.drawable_texture->GetPixel32(x, y) == engine::Color32(pen.pen_Colour); };
  for (int x = 0; x < 20; ++x) {
    // Columns 0 to 2 and 17 to 19 stay white although the stroke runs from 2 to 18. Of those
    // between, the transparent column 10 is skipped, which leaves 13 painted.
    const bool expected = x >= 3 && x < 17 && x != 10;
    EXPECT_EQ(painted(x, 5), expected) << x;
  }
  GlobalEventSystem::Invoke(BaseEvent(DrawingBoard::ColorEvent));  // a bucket without colour
  EXPECT_EQ(Rindle::Other::DrawLine::ToRGBA(pen.pen_Colour), "038DFFFF");
  GlobalEventSystem::Invoke(BaseEvent(DrawingBoard::ColorEvent, engine::Color(1, 0, 0, 1)));
  EXPECT_EQ(engine::PlayerPrefs::GetString("DrawingBoard"), "#FF0000FF");
  pen.Dispose();
}

}  // namespace drawing_test
