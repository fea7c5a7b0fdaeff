// The colour-by-number game: its data rules, the hints after each fill, the palette's clicks,
// the tap that fills, the win, and the pan limits and zoom range of the picture.
#include <algorithm>
#include <cmath>

#include "MiniGameFixture.h"
#include "Scripts/Game/ArtRoom/ArtRoomMgr.h"
#include "Scripts/Game/ArtRoom/ColorBtn.h"
#include "Scripts/Game/ArtRoom/DrawItem.h"
#include "Scripts/Game/ArtRoom/TouchScale.h"
#include "Scripts/Manager/EffectManager.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"

namespace minigames_test {
namespace {

using Rindle::Game::ArtRoomMgr;
using Rindle::Game::ColorBtn;
using Rindle::Game::DrawItem;

TEST(PaintingData, ColourTableAndPieceNames) {
  // The first row holds a field that is a single space and the second starts and ends with a tab;
  // such blank fields must vanish without shifting the colours. The row count is a lower bound, so
  // the trailing blank line may or may not yield a row.
  auto lines = ArtRoomMgr::ParseColorTable("FF0000\t00FF00\t \t0000FF\r\n\tABCDEF\t\r\n\n");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].itemStrs, (std::vector<std::string>{"FF0000", "00FF00", "0000FF"}));
  EXPECT_EQ(lines[1].itemStrs, std::vector<std::string>{"ABCDEF"});

  struct Name {
    std::string n;
    bool region;
    std::optional<int> number;
  };
  // Whether a piece is a region and which number it carries are separate answers: "ele3_2_1" is a
  // label, not a region, yet still gives 3, while "eleX_1_0" is a region with no number. The "ele"
  // prefix is optional, as "7_1_0" shows.
  for (const Name& c : {Name{"ele3_2_0", true, 3}, Name{"ele12_0_0", true, 12}, Name{"ele3_2_1", false, 3},
                        Name{"eleX_1_0", true, std::nullopt}, Name{"7_1_0", true, 7}, Name{"line", false, std::nullopt}}) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(ArtRoomMgr::IsRegion(c.n), c.region);
    EXPECT_EQ(ArtRoomMgr::RegionNumber(c.n), c.number);
  }
  // A region and its number label differ in the last part of the name, 0 for the region and 1 for
  // the label. PointOn and the hidden-number check below depend on this pairing.
  EXPECT_EQ(ArtRoomMgr::LabelName("ele3_2_0"), "ele3_2_1");

  for (const char* ok : {"line.svg", "ele3_2_0.svg"}) EXPECT_TRUE(ArtRoomMgr::IsPlainPieceName(ok)) << ok;
  // Besides path separators, a name needs both a stem and the extension, so "line" and ".svg" are
  // refused too.
  for (const char* bad : {"../line.svg", "a/b.svg", "/etc/x.svg", "a\\b.svg", "line", ".svg", "..svg"})
    EXPECT_FALSE(ArtRoomMgr::IsPlainPieceName(bad)) << bad;

  ArtRoomMgr::SvgDatas d;
  std::string why;
  EXPECT_TRUE(ArtRoomMgr::ParseLayout(R"({"line":{"x":1,"y":2,"n":"line.svg"},"items":[{"x":-3.5,"y":4,"n":"ele1_0_0.svg"}]})", d, &why)) << why;
  EXPECT_EQ(d.items.size(), 1u);
  EXPECT_FLOAT_EQ(d.items[0].x, -3.5f);
  // One broken layout per rule: text that is not JSON, items missing, items an object instead of
  // an array, a piece name that climbs out of its folder, and a coordinate given as text.
  for (const char* bad : {"not json", R"({"line":{"n":"line.svg"}})", R"({"line":{"n":"line.svg"},"items":{}})",
                          R"({"line":{"n":"line.svg"},"items":[{"n":"../../Atlas/x.svg"}]})",
                          R"({"line":{"n":"line.svg"},"items":[{"x":"far","n":"a0.svg"}]})"})
    EXPECT_FALSE(ArtRoomMgr::ParseLayout(bad, d, &why)) << bad;
}

class Painting : public MiniGameFixture {
 protected:
  // The forced picture lives until this method returns, which covers the scene change inside
  // Enter. The hook is gone before the test body goes on, and the check on curName proves that it
  // took effect in time.
  void Start(const std::string& picture = "1jiqiren") {
    ForcedPicture forced(picture);
    Enter("ArtRoom", false);
    mgr = ArtRoomMgr::Ins();
    ASSERT_NE(mgr, nullptr);
    ASSERT_EQ(mgr->curName, picture);
    ASSERT_FALSE(mgr->drawItems.empty());
  }
  // Returns filled and unfilled regions alike, in drawItems order. The result is a separate list,
  // so a fill that moves the selection on does not disturb a loop over it.
  std::vector<DrawItem*> Of(int colour) const {
    std::vector<DrawItem*> out;
    for (auto& d : mgr->drawItems)
      if (d->colorIndex == colour) out.push_back(d.get());
    return out;
  }
  // The first in drawItems order is also where the game is expected to put its blinking hint, so
  // the tests compare tipsvg with this result.
  DrawItem* FirstUnfilled(int colour) const {
    for (DrawItem* d : Of(colour))
      if (!d->IsFinish()) return d;
    return nullptr;
  }
  // Sets the selection directly instead of clicking the palette, so none of the button's own
  // effects take place. Filling the last open region moves colorIndex on, so after the call it
  // need not equal the colour passed in.
  void FillColour(int colour) {
    mgr->colorIndex = colour;
    for (DrawItem* d : Of(colour)) d->Fill();
  }
  // The screen point of a region: its number label sits inside it.
  engine::Vector2 PointOn(DrawItem* d) const {
    // Must be asked for again after the picture has been panned or zoomed, since the label moves
    // with it. A region without a label falls back to its own position.
    engine::Transform* label = mgr->point->Find(ArtRoomMgr::LabelName(d->gameObject()->name()));
    return Screen(label ? label->position() : d->transform()->position());
  }
  ArtRoomMgr* mgr = nullptr;
};

TEST_F(Painting, PiecesArriveInRequestOrderAfterTheColourTable) {
  Start();
  // The colour table was in before any piece: every region has its colour.
  auto table = engine::Resources::Load<engine::TextAsset>("TextAsset/ArtRoom/color");
  ASSERT_NE(table, nullptr);
  // The game takes its colours from the first row of the table; later rows play no part in this
  // comparison.
  EXPECT_EQ(mgr->htmlColors, ArtRoomMgr::ParseColorTable(table->text())[0].itemStrs);
  for (auto& d : mgr->drawItems) EXPECT_EQ(d->drawColor, mgr->ColorOf(d->colorIndex));
  // The outline first, then the items in layout order.
  ASSERT_EQ(mgr->point->childCount(), static_cast<int>(mgr->svgDatas.items.size()) + 1);
  EXPECT_EQ(mgr->point->GetChild(0)->name(), "line");
  // The outline takes child 0, so layout item i is child i + 1. This is what fails if pieces are
  // attached in the order their loads happen to finish.
  for (std::size_t i = 0; i < mgr->svgDatas.items.size(); ++i)
    EXPECT_EQ(mgr->point->GetChild(static_cast<int>(i) + 1)->name(), ArtRoomMgr::PieceName(mgr->svgDatas.items[i].n));
  // The outline sits on the centre marker; the palette of eight colours is shown.
  EXPECT_NEAR(mgr->lineSVG->transform()->position().x, mgr->center_Tf->position().x, 1e-3);
  EXPECT_EQ(mgr->colorButtons.size(), 8u);
  EXPECT_TRUE(engine::GameObject::Find("Canvas/view")->activeInHierarchy());
  // Before any input the first colour is already selected: the hint blinks on its first open
  // region and its button is the current one.
  EXPECT_EQ(DrawItem::tipsvg.get(), FirstUnfilled(0)->svgRenderer.get());
  EXPECT_EQ(ColorBtn::lastColorBtn.get(), mgr->colorButtons[0].get());
}

TEST_F(Painting, FinishingAColourMovesTheHintsOnAndWraps) {
  Start();
  FillColour(0);
  EXPECT_EQ(mgr->colorIndex, 1);
  EXPECT_EQ(DrawItem::tipsvg.get(), FirstUnfilled(1)->svgRenderer.get());
  EXPECT_EQ(ColorBtn::lastColorBtn.get(), mgr->colorButtons[1].get());

  // The last colour picked and finished: the selection wraps past the finished first colour.
  const int last = mgr->ColorCount() - 1;
  // Goes through the button this time, because a click and an automatic move differ in one way:
  // the clicked button stays still, while a button the game selects itself pulses.
  mgr->colorButtons[static_cast<std::size_t>(last)]->OnClick();
  EXPECT_EQ(mgr->colorIndex, last);
  EXPECT_EQ(DrawItem::tipsvg.get(), FirstUnfilled(last)->svgRenderer.get());
  EXPECT_FALSE(ColorBtn::tweener.IsActive()) << "the clicked button does not pulse";
  FillColour(last);
  // With eight colours the search would run from 7 past the end to 0, find that colour finished by
  // the first step, and stop at 1.
  EXPECT_EQ(mgr->colorIndex, 1);
  EXPECT_EQ(DrawItem::tipsvg.get(), FirstUnfilled(1)->svgRenderer.get());
  EXPECT_TRUE(ColorBtn::tweener.IsActive());
}

TEST_F(Painting, AFinishedColourOnlySaysSoAndOtherColoursDoNotFill) {
  Start();
  FillColour(0);
  auto* blinking = DrawItem::tipsvg.get();
  mgr->colorButtons[0]->OnClick();
  // The click does select the finished colour, although the earlier fill had moved both selection
  // and hint to colour 1. Selection and hint therefore disagree here, and that is expected.
  EXPECT_EQ(mgr->colorIndex, 0);
  EXPECT_TRUE(Playing("3相同数字全部填完"));
  EXPECT_EQ(DrawItem::tipsvg.get(), blinking) << "the blink stays where it was";
  // A tap on a region of another colour is silent.
  DrawItem* other = FirstUnfilled(1);
  Rindle::Manager::VTouchInfo info(0);
  info.checkTf = other->transform();
  // The handler is called directly with the region as the touched object, so no hit test is
  // involved. Colour 0 is still selected and the region has colour 1, which leaves the mismatch as
  // the reason for not filling.
  other->OnTouchUpCheck(&info);
  EXPECT_FALSE(other->IsFinish());
}

TEST_F(Painting, ATapFillsTheRegionItWentDownOnWhereverItEnds) {
  Start();
  // Kept so that the second half can undo any pan the first drag causes; its screen points are
  // worked out from the picture standing here.
  const engine::Vector3 home = mgr->touchScale->transform()->position();
  // The robot's fourth colour has four regions.
  mgr->colorButtons[3]->OnClick();
  DrawItem* target = FirstUnfilled(3);
  const engine::Vector2 on = PointOn(target);
  // The finger lifts 300 pixels right of and 200 above the label, so a game that tested the
  // release point instead of the press would miss the region.
  Drag(on, {on.x + 300, on.y + 200}, 6);
  EXPECT_TRUE(target->IsFinish());
  EXPECT_FALSE(mgr->point->Find(ArtRoomMgr::LabelName(target->gameObject()->name()))->gameObject()->activeSelf())
      << "its number is hidden";
  // The colour is compared after a pause, not straight after the fill, which leaves time for a
  // gradual change to end.
  Seconds(0.4f);
  EXPECT_EQ(target->svgRenderer->color(), target->drawColor);
  EXPECT_NE(target->svgRenderer->opaqueMaterial(), nullptr);

  // A press that begins beside the region and ends on it fills nothing.
  mgr->touchScale->transform()->SetPosition(home);
  DrawItem* next = FirstUnfilled(3);
  ASSERT_NE(next, nullptr);
  const engine::Vector2 beside = Screen(mgr->center_Tf->position() + engine::Vector3(6.6f, 4.8f, 0));
  Drag(beside, PointOn(next), 6);
  EXPECT_FALSE(next->IsFinish());
}

TEST_F(Painting, TheLastFillCelebratesAndLeavesWhenTheEffectStops) {
  Start();
  auto items = mgr->drawItems;
  // The selection is set again for each region because a fill that completes a colour moves it.
  // Leaving one region open lets the next check show that no win effect starts early.
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    mgr->colorIndex = items[i]->colorIndex;
    items[i]->Fill();
  }
  EXPECT_EQ(Rindle::Manager::EffectManager::Instance()->FindAllActiveEffect().size(), 0u);
  mgr->colorIndex = items.back()->colorIndex;
  items.back()->Fill();
  // The last fill plays its ordinary sound as well as the completion sound; neither replaces the
  // other.
  EXPECT_TRUE(Playing("2填色音效"));
  EXPECT_TRUE(Playing("4完成后"));
  auto shown = Rindle::Manager::EffectManager::Instance()->FindAllActiveEffect();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->name, "小游戏胜利");
  EXPECT_EQ(shown[0]->Order(), 100);
  EXPECT_NEAR(shown[0]->transform->position().y, 7.2f, 1e-4);
  Run(2);
  EXPECT_EQ(lm->TargetScene(), "ArtRoom") << "the game waits for the effect";
  // Leaving is tied to the effect's end, so the wait is bounded by a frame limit instead of a
  // fixed time. The ad count then shows that this exit runs no interstitial, unlike that of the
  // lights-out game.
  RunUntil([&] { return lm->TargetScene() != "ArtRoom"; }, 600);
  EXPECT_EQ(lm->TargetScene(), "ArtClassRoom");
  EXPECT_EQ(ads, 0);
}

// ---- pan and zoom ------------------------------------------------------------------------------

class PanAndZoom : public Painting {
 protected:
  engine::Transform* View() const { return mgr->touchScale->transform(); }
};

TEST_F(PanAndZoom, ReleasedPictureKeepsItsMarginInsideTheLimits) {
  Start();
  struct Case {
    const char* what;
    engine::Vector2 moveBy;
    float scale;
    // These say on which axes LimitPos must correct the picture. An axis marked false has to stay
    // where it was, so a correction on one axis can't leak into the other.
    bool movesX, movesY;
  };
  const Case cases[] = {{"inside", {0, 0}, 1, false, false},      {"far left", {-30, 0}, 1, true, false},
                        {"far right", {30, 0}, 1, true, false},   {"far down", {0, -20}, 1, false, true},
                        {"far up", {0, 20}, 1, false, true},      {"corner", {-30, 20}, 1, true, true},
                        {"far left at scale 2", {-40, 0}, 2, true, false}};
  const engine::Vector3 home = View()->position();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View()->SetLocalScale({c.scale, c.scale, c.scale});
    // Each case starts from home, not from where the last one ended, so the cases don't add up and
    // can be reordered.
    View()->SetPosition({home.x + c.moveBy.x, home.y + c.moveBy.y, 0});
    const engine::Vector3 before = View()->position();
    mgr->LimitPos();
    Seconds(0.35f);
    const engine::Vector3 after = View()->position();
    const engine::Bounds b = mgr->lineSVG->bounds();
    // The margin grows with the zoom: 3 world units at scale 1, 6 at scale 2.
    const float m = 3.0f * c.scale;
    const engine::Vector3 ld = mgr->leftDown_Tf->position(), ru = mgr->rightUp_Tf->position();
    if (c.movesX) {
      // The two terms are the picture's overlap measured from the left and from the right marker,
      // and the smaller belongs to the side it was pushed towards. Pushed far left at scale 1, its
      // right edge must end 3 units right of the left marker.
      EXPECT_NEAR(std::min(b.max().x - ld.x, ru.x - b.min().x), m, 1e-3);
    } else {
      EXPECT_NEAR(after.x, before.x, 1e-4);
    }
    if (c.movesY) {
      EXPECT_NEAR(std::min(b.max().y - ld.y, ru.y - b.min().y), m, 1e-3);
    } else {
      EXPECT_NEAR(after.y, before.y, 1e-4);
    }
  }
}

TEST_F(PanAndZoom, PinchStaysBetweenItsLimitsAndNothingJumps) {
  Start();
  using engine::InputSystem;
  const engine::Vector2 c = Screen(mgr->center_Tf->position());
  InputSystem::InjectTouchDown(0, {c.x - 50, c.y});
  Run(1);
  // Read with one finger already down, so that the comparison after the second touch isolates what
  // that touch alone changes.
  const engine::Vector3 pos = View()->position();
  const float scale = View()->localScale().x;
  InputSystem::InjectTouchDown(1, {c.x + 50, c.y});
  Run(1);
  EXPECT_NEAR(View()->localScale().x, scale, 1e-5) << "a second finger does not jump the scale";
  EXPECT_NEAR(View()->position().x, pos.x, 1e-4);
  EXPECT_NEAR(View()->position().y, pos.y, 1e-4);
  // Far apart: the scale grows to 3 and no further.
  for (int i = 1; i <= 40; ++i) {
    // The gap between the fingers grows from 100 to 4900 pixels in 40 steps, which drives the
    // scale well into its upper limit.
    InputSystem::InjectTouchMove(0, {c.x - 50 - 60.0f * i, c.y});
    InputSystem::InjectTouchMove(1, {c.x + 50 + 60.0f * i, c.y});
    Run(1);
  }
  EXPECT_FLOAT_EQ(View()->localScale().x, 3.0f);
  // Close together: down to 0.3.
  for (int i = 1; i <= 40; ++i) {
    // Carries on from the last spread, 2450 pixels either side of the centre, and closes in by 61
    // a step: 2450 - 61 * 40 leaves each finger 10 pixels from it. The lift and f0 below use those
    // same positions, so neither adds a jump of its own.
    InputSystem::InjectTouchMove(0, {c.x - 2450 + 61.0f * i, c.y});
    InputSystem::InjectTouchMove(1, {c.x + 2450 - 61.0f * i, c.y});
    Run(1);
  }
  EXPECT_FLOAT_EQ(View()->localScale().x, 0.3f);
  // The second finger lifts: the one left drags from where it is, not from where it stood
  // before the pinch.
  InputSystem::InjectTouchUp(1, {c.x + 10, c.y});
  Run(2);
  const engine::Vector3 afterPinch = View()->position();
  engine::Vector2 f0{c.x - 10, c.y};
  InputSystem::InjectTouchMove(0, {f0.x + 100, f0.y});
  Run(1);
  const engine::Vector3 w0 = engine::Camera::main()->ScreenToWorldPoint({f0.x, f0.y, 0});
  const engine::Vector3 w1 = engine::Camera::main()->ScreenToWorldPoint({f0.x + 100, f0.y, 0});
  // The finger goes from 10 pixels left of the centre to 90 right of it, so the picture must move
  // by the world length of 100 pixels. Measured from the first press, 50 left of the centre, it
  // would come to 140.
  EXPECT_NEAR(View()->position().x - afterPinch.x, w1.x - w0.x, 1e-3);
  InputSystem::InjectTouchUp(0, {f0.x + 100, f0.y});
  Run(1);
}

TEST_F(PanAndZoom, ATouchDragNeedsAColliderUnderItsFirstFinger) {
  Start();
  // Far outside the picture and its surroundings (top right corner, over no collider).
  const engine::Vector3 before = View()->position();
  // The drag covers 400 pixels sideways, so a picture that followed it would clearly miss the
  // tolerance.
  Drag({1900, 1060}, {1500, 900}, 6);
  EXPECT_NEAR(View()->position().x, before.x, 1e-4);
  // On the picture's surroundings it moves.
  const engine::Vector2 on = Screen(mgr->center_Tf->position() + engine::Vector3(-6.5f, 4.5f, 0));
  Drag(on, {on.x + 100, on.y}, 6);
  // A loose bound is enough here: it shows that the picture follows to the right, while the exact
  // distance is checked in the pinch test.
  EXPECT_GT(View()->position().x, before.x + 0.5f);
}

}  // namespace
}  // namespace minigames_test
