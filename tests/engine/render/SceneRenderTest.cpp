// Scenes drawn through the software target; pixel probes check order, masks and alpha.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Builds a small world in each test, renders it into an in-memory 320x180 screen and reads single
// pixels back, or compares camera maths and loaded resources with worked values. The base fixture
// gives each test a fresh world, device and black-background main camera; tests add sprites
// through Square, call RenderFrame, then read through Probe, so a change to the scene shows only
// after another RenderFrame. The camera sees 10 world units of height, making one unit 18 pixels.
// The loader fixture adds a temporary assets root on top and has to undo it before the base
// teardown.
constexpr int kW = 320, kH = 180;

// The camera is made in SetUp, so tests that add cameras or count them must reckon with one tagged
// main camera at z -10 looking along +z. Smaller z is therefore nearer, and a sprite at z 0 is 10
// units away.
class RenderSceneTest : public ::testing::Test {
 protected:
  // The world is reset first so that nothing left by an earlier test is drawn, counted as a camera
  // or found by name.
  void SetUp() override {
    Application::ResetWorld();
    Graphics::SetDevice(std::make_unique<SoftwareDevice>(kW, kH));
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    cam = go->AddComponent<Camera>();
    cam->SetBackgroundColor(Color::black());
  }
  // The world goes before the device, the reverse of the order in SetUp. cam is a plain pointer
  // into that world and must not be used after this.
  void TearDown() override {
    Application::ResetWorld();
    Graphics::SetDevice(nullptr);
  }

  // A square sprite of `size` world units at (x, y, z).
  SpriteRenderer* Square(const char* name, Vector3 pos, float size, Color color, int order = 0,
                         Transform* parent = nullptr) {
    // The position set below is a world position even when a parent is given, while the scale is
    // local and multiplies with the parent's.
    GameObject* go = parent ? GameObject::Create(name, parent) : GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale({size, size, 1});
    auto* sr = go->AddComponent<SpriteRenderer>();
    // 100 texels at 100 per unit make a sprite of exactly one unit, so the local scale is also the
    // size in world units. The texture is white, so the tint alone decides the colour drawn.
    sr->SetSprite(Sprite::Create(white, Rect(0, 0, 100, 100), {0.5f, 0.5f}, 100));
    sr->SetColor(color);
    sr->SetSortingOrder(order);
    return sr;
  }

  // Reads the last rendered frame at the pixel under a world point, using the main camera's
  // current settings. Row 0 is the bottom of the screen: (0, 0, 0) maps to (160, 90) and so to
  // index 90 * 320 + 160. The camera's view is not perspective, so z does not move the probed
  // pixel.
  Color32 Probe(Vector3 world) const {
    Vector3 s = cam->WorldToScreenPoint(world);
    int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
    const auto& px = Graphics::device().screenPixels();
    EXPECT_TRUE(x >= 0 && y >= 0 && x < kW && y < kH) << x << "," << y;
    // EXPECT_TRUE records the failure but does not stop, and ASSERT macros cannot be used in a
    // function that returns a value, so this return is what prevents an out-of-bounds read.
    if (x < 0 || y < 0 || x >= kW || y >= kH) return {};
    return px[static_cast<size_t>(y) * kW + x];
  }

  Camera* cam = nullptr;
  // Member initialisers run before SetUp, so this texture is created before the test's device is
  // installed. All sprites made by Square share it.
  std::shared_ptr<Texture2D> white = Texture2D::Solid(100, 100, {255, 255, 255, 255});
};

// Exact comparison with these works only for fully opaque drawing; blended results are compared
// with a tolerance instead.
constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

TEST_F(RenderSceneTest, SortingOrderThenDistanceThenCreation) {
  Square("red", {0, 0, 0}, 4, Color::red(), 0);
  // It has the same place and size as the red square, so any green at (-1, 0) would mean that
  // creation order had beaten sorting order.
  Square("green-below", {0, 0, 0}, 4, Color::green(), -1);  // created later, lower order
  Square("blue", {1, 0, 0}, 2, Color::blue(), 1);
  // Same order: nearer the camera (smaller z) covers, whatever the creation order.
  Square("near", {-4, 3, -1}, 1, Color::green(), 7);
  // With the camera at z -10 this one is 12 units away and the one before it 9. It is created
  // later, so it would cover the green one if distance were ignored.
  Square("far", {-4, 3, 2}, 1, Color::red(), 7);
  // Same order and distance: the later one is on top.
  Square("first", {4, 3, 0}, 1, Color::red(), 2);
  // Order, position and size all match the previous square, which leaves creation order as the
  // only tie-breaker.
  Square("second", {4, 3, 0}, 1, Color::blue(), 2);
  RenderSystem::RenderFrame();
  EXPECT_EQ(Probe({-1, 0, 0}), kRed);
  EXPECT_EQ(Probe({1, 0, 0}), kBlue);
  EXPECT_EQ(Probe({-4, 3, 0}), kGreen);
  EXPECT_EQ(Probe({4, 3, 0}), kBlue);
  EXPECT_EQ(Probe({7, -4, 0}), kBlack);
}

TEST_F(RenderSceneTest, CustomAxisPutsWhatStandsLowerInFront) {
  // Two overlapping walkers of one order: the upper one is nearer the camera.
  Square("upper-near", {0, 0.5f, -1}, 2, Color::red(), 3);
  // The upper square spans y -0.5 to 1.5 and this one -1.5 to 0.5, so both cover the probe at y 0.
  // Their distances are 9 and 11, which makes the default mode and the y axis give opposite
  // answers.
  Square("lower-far", {0, -0.5f, 1}, 2, Color::green(), 3);
  RenderSystem::RenderFrame();
  EXPECT_EQ(Probe({0, 0, 0}), kRed) << "by default the nearer one covers";
  cam->SetTransparencySortMode(TransparencySortMode::CustomAxis);
  // The position along this axis replaces distance: the larger value is drawn first. The centres
  // at y 0.5 and -0.5 put the red square behind the green one.
  cam->SetTransparencySortAxis({0, 1, 0});
  RenderSystem::RenderFrame();
  EXPECT_EQ(Probe({0, 0, 0}), kGreen) << "along the axis the lower one covers";
  // Sorting order still comes first.
  Square("above-all", {0, 0.5f, 0}, 1, Color::blue(), 4);
  RenderSystem::RenderFrame();
  // By the axis alone the blue square, centred at y 0.5, would lie behind the green one at -0.5.
  // Its order 4 against 3 decides before the axis is looked at.
  EXPECT_EQ(Probe({0, 0.3f, 0}), kBlue);
}

TEST_F(RenderSceneTest, SortingGroupDrawsItsChildrenAsOneUnit) {
  GameObject* group = GameObject::Create("group");
  auto* sg = group->AddComponent<SortingGroup>();
  // This order stands for the whole group against the outside world, while the children's orders
  // are compared only with each other. That is why -100 and -50 can still end up above the outside
  // square's 3.
  sg->SetSortingOrder(5);
  Square("inner-low", {0, 0, 0}, 2, Color::red(), -100, group->transform());
  Square("inner-high", {0.5f, 0, 0}, 1, Color::green(), -50, group->transform());
  // It is 3 units wide against the group's 2, so it covers x -1.5 to 1.5 and stays visible in a
  // rim at both sides, where the probe at 1.3 finds it.
  Square("outside", {0, 0, 0}, 3, Color::blue(), 3);
  RenderSystem::RenderFrame();
  EXPECT_EQ(Probe({-0.7f, 0, 0}), kRed);    // the whole group is above order 3
  EXPECT_EQ(Probe({0.6f, 0, 0}), kGreen);   // and keeps its inner order
  EXPECT_EQ(Probe({1.3f, 0, 0}), kBlue);
  sg->SetEnabled(false);                     // without the group the inner orders apply
  RenderSystem::RenderFrame();
  // Order -100 now competes directly with 3, so the blue square covers the red one.
  EXPECT_EQ(Probe({-0.7f, 0, 0}), kBlue);
}

TEST_F(RenderSceneTest, SpriteMaskShowsInsideAndOutsideSprites) {
  GameObject* m = GameObject::Create("mask");
  m->transform()->SetPosition({-2, 0, 0});
  // Centred at x -2 with a size of 4, the mask covers x -4 to 0 and y -2 to 2. The probes at x -2
  // fall inside it and those at x 3 outside.
  m->transform()->SetLocalScale({4, 4, 1});
  auto* mask = m->AddComponent<SpriteMask>();
  mask->SetSprite(Sprite::Create(white, Rect(0, 0, 100, 100), {0.5f, 0.5f}, 100));
  auto* inside = Square("inside", {0, 2, 0}, 8, Color::red(), 0);
  // This replaces the uniform size given to Square: the strip now covers x -6 to 6 and y 1 to 3,
  // so it crosses the mask's edge at x 0 and one sprite shows both results.
  inside->transform()->SetLocalScale({12, 2, 1});
  inside->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
  auto* outside = Square("outside", {0, -1, 0}, 8, Color::green(), 0);
  outside->transform()->SetLocalScale({12, 2, 1});
  outside->SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
  RenderSystem::RenderFrame();
  EXPECT_EQ(Probe({-2, 1.5f, 0}), kRed);
  EXPECT_EQ(Probe({3, 1.5f, 0}), kBlack);
  EXPECT_EQ(Probe({-2, -1, 0}), kBlack);
  EXPECT_EQ(Probe({3, -1, 0}), kGreen);
  // The mask itself draws nothing visible.
  EXPECT_EQ(Probe({-3.5f, -1.9f + 0.0f, 0}).r, 0);
}

TEST_F(RenderSceneTest, CustomRangeMaskOnlyAffectsItsOrders) {
  GameObject* m = GameObject::Create("mask");
  m->transform()->SetLocalScale({2, 2, 1});
  auto* mask = m->AddComponent<SpriteMask>();
  mask->SetSprite(Sprite::Create(white, Rect(0, 0, 100, 100), {0.5f, 0.5f}, 100));
  mask->SetIsCustomRangeActive(true);
  // Back and front bound the orders the mask acts on. With 0 and 5, the sprite of order 3 is
  // masked and the one of order 9 is not.
  mask->SetBackSortingOrder(0);
  mask->SetFrontSortingOrder(5);
  auto* inRange = Square("in-range", {0, 0, 0}, 1, Color::red(), 3);
  inRange->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
  auto* outOfRange = Square("out-of-range", {4, 0, 0}, 1, Color::red(), 9);
  outOfRange->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
  RenderSystem::RenderFrame();
  EXPECT_EQ(Probe({0, 0, 0}), kRed);
  EXPECT_EQ(Probe({4, 0, 0}), kBlack);  // no mask applies to it, so nothing is inside
}

TEST_F(RenderSceneTest, AlphaBlendsAndIsClampedWhenDrawn) {
  // White at half alpha over black gives 255 * 0.5 = 127.5, so the probe allows 128 plus or minus
  // 1 for rounding.
  Square("half", {-3, 0, 0}, 2, Color(1, 1, 1, 0.5f));
  auto* over = Square("over", {3, 0, 0}, 2, Color(1, 0, 0, 2.0f));  // alpha above 1 draws opaque
  // The blue square lies under the one with alpha 2. Blending with an unclamped 2 would weigh the
  // blue by 1 - 2 = -1; clamped to 1, the red replaces it completely.
  Square("under", {3, 0, 0}, 2, Color::blue(), -1);
  // Clamped to 0, the negative alpha leaves the background as it was.
  auto* hidden = Square("hidden", {0, 3, 0}, 2, Color(0, 1, 0, -1.0f));
  RenderSystem::RenderFrame();
  EXPECT_NEAR(Probe({-3, 0, 0}).r, 128, 1);
  EXPECT_EQ(Probe({3, 0, 0}), kRed);
  EXPECT_EQ(Probe({0, 3, 0}), kBlack);
  EXPECT_FLOAT_EQ(over->color().a, 2.0f);  // the stored value is kept
  EXPECT_FLOAT_EQ(hidden->color().a, -1.0f);
}

TEST_F(RenderSceneTest, FlipMirrorsThePictureAboutThePivot) {
  auto tex = std::make_shared<Texture2D>(2, 1);
  // Point filtering keeps the two texels as flat halves. Smoothing between them would mix red and
  // blue and break the exact comparisons.
  tex->SetFilterMode(FilterMode::Point);
  tex->SetPixel(0, 0, Color::red());
  tex->SetPixel(1, 0, Color::blue());
  tex->Apply();
  GameObject* go = GameObject::Create("flip");
  auto* sr = go->AddComponent<SpriteRenderer>();
  // At 0.5 texels per unit each texel is 2 units wide: red covers x -2 to 0 and blue 0 to 2, and
  // the probes at -1 and 1 hit the texel centres. The centred pivot makes a flip swap the halves
  // without moving the picture.
  sr->SetSprite(Sprite::Create(tex, Rect(0, 0, 2, 1), {0.5f, 0.5f}, 0.5f));  // 4 x 2 units
  RenderSystem::RenderFrame();
  EXPECT_EQ(Probe({-1, 0, 0}), kRed);
  EXPECT_EQ(Probe({1, 0, 0}), kBlue);
  sr->SetFlipX(true);
  RenderSystem::RenderFrame();
  EXPECT_EQ(Probe({-1, 0, 0}), kBlue);
  EXPECT_EQ(Probe({1, 0, 0}), kRed);
}

// A picture with writing on it is never shown in a mirror: flipped by its renderer or by a
// parent's negative scale it stays readable where it is.
TEST_F(RenderSceneTest, PicturesThatKeepUnmirroredReadTheSameWayWhenFlipped) {
  auto tex = std::make_shared<Texture2D>(2, 1);
  tex->SetFilterMode(FilterMode::Point);
  tex->SetPixel(0, 0, Color::red());
  tex->SetPixel(1, 0, Color::blue());
  tex->Apply();
  auto sprite = Sprite::Create(tex, Rect(0, 0, 2, 1), {0.5f, 0.5f}, 0.5f);  // 4 x 2 units
  // The flag belongs to the sprite, not to the renderer. Without it, the flipX row below would
  // swap the colours as in the plain flip test.
  sprite->SetKeepsUnmirrored(true);
  GameObject* parent = GameObject::Create("walker");
  GameObject* go = GameObject::Create("label", parent->transform());
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->SetSprite(sprite);
  struct Case {
    bool flipX, flipY;
    float parentScaleX;
    Color32 left, right;
  } cases[] = {
      {false, false, 1, kRed, kBlue},
      {true, false, 1, kRed, kBlue},
      {false, false, -1, kRed, kBlue},
      {true, false, -1, kRed, kBlue},  // mirrored twice: as drawn
  };
  // All rows reuse the same objects, so each one sets both flips and the parent scale; otherwise a
  // value from the previous row would carry over.
  for (const Case& c : cases) {
    sr->SetFlipX(c.flipX);
    sr->SetFlipY(c.flipY);
    parent->transform()->SetLocalScale({c.parentScaleX, 1, 1});
    RenderSystem::RenderFrame();
    EXPECT_EQ(Probe({-1, 0, 0}), c.left) << c.flipX << " " << c.parentScaleX;
    EXPECT_EQ(Probe({1, 0, 0}), c.right) << c.flipX << " " << c.parentScaleX;
  }
}

TEST_F(RenderSceneTest, SlicedSpritesKeepTheirBordersWhenStretched) {
  auto tex = std::make_shared<Texture2D>(3, 3);
  tex->SetFilterMode(FilterMode::Point);
  std::vector<Color32> px(9, Color32{255, 0, 0, 255});
  // Index 4 is row 1, column 1 of the 3x3 picture, so red texels surround a single green one.
  px[4] = {0, 255, 0, 255};  // the middle texel
  tex->SetPixels32(px);
  tex->Apply();
  auto sprite = Sprite::Create(tex, Rect(0, 0, 3, 3), {0.5f, 0.5f}, 1);  // one unit a texel
  // One texel is kept as border on each side, leaving the green texel as the only part that
  // stretches.
  sprite->SetBorder({1, 1, 1, 1});
  GameObject* go = GameObject::Create("panel");
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->SetSprite(sprite);
  sr->SetDrawMode(SpriteDrawMode::Sliced);
  // The borders keep their one unit, so green covers x -5 to 5 and y -2 to 2. Plain stretching
  // would make each column 4 units wide and each row 2 high, and the probes at x -4.5 and y 1.5
  // would then find red.
  sr->SetSize({12, 6});  // x -6..6, y -3..3
  RenderSystem::RenderFrame();
  EXPECT_EQ(Probe({-5.5f, 0, 0}), kRed);    // left border, one unit wide
  EXPECT_EQ(Probe({-4.5f, 0, 0}), kGreen);  // the middle stretches
  EXPECT_EQ(Probe({4.5f, 0, 0}), kGreen);
  EXPECT_EQ(Probe({5.5f, 0, 0}), kRed);
  EXPECT_EQ(Probe({0, 2.5f, 0}), kRed);
  EXPECT_EQ(Probe({0, 1.5f, 0}), kGreen);
  EXPECT_EQ(Probe({6.5f, 0, 0}), kBlack);
}

TEST_F(RenderSceneTest, DisabledInactiveAndCulledLayersAreNotDrawn) {
  auto* a = Square("disabled", {-4, 0, 0}, 1, Color::red());
  a->SetEnabled(false);
  auto* b = Square("inactive", {0, 0, 0}, 1, Color::red());
  // This switches off the whole object, whereas the case above disables only the renderer
  // component.
  b->gameObject()->SetActive(false);
  auto* c = Square("culled", {4, 0, 0}, 1, Color::red());
  c->gameObject()->SetLayer(5);
  // The mask holds one bit per layer. Clearing bit 5 hides layer 5 and leaves the others visible.
  cam->SetCullingMask(~(1 << 5));
  RenderSystem::RenderFrame();
  EXPECT_EQ(Probe({-4, 0, 0}), kBlack);
  EXPECT_EQ(Probe({0, 0, 0}), kBlack);
  EXPECT_EQ(Probe({4, 0, 0}), kBlack);
}

TEST_F(RenderSceneTest, ViewportRectCutsTheDrawingArea) {
  Square("big", {0, 0, 0}, 1, Color::red())->transform()->SetLocalScale({100, 30, 1});
  // The lower half of 180 rows is rows 0 to 89, so rows 89 and 90 check the exact edge. The square
  // is larger than the view in both directions, so only the viewport can cut it.
  cam->SetRect(Rect(0, 0, 1, 0.5f));
  RenderSystem::RenderFrame();
  // Pixels are read by row and column here because the test is about fixed screen rows, not about
  // where a world point lands.
  const auto& px = Graphics::device().screenPixels();
  EXPECT_EQ(px[static_cast<size_t>(10) * kW + 10], kRed);
  EXPECT_EQ(px[static_cast<size_t>(89) * kW + 10], kRed);
  EXPECT_EQ(px[static_cast<size_t>(90) * kW + 10], kBlack);
  EXPECT_EQ(px[static_cast<size_t>(170) * kW + 10], kBlack);
}

TEST_F(RenderSceneTest, CamerasDrawInDepthOrderIntoTheirTargets) {
  Square("red", {0, 0, 0}, 30, Color::red());
  GameObject* go2 = GameObject::Create("overlay camera");
  go2->transform()->SetPosition({0, 0, -10});
  auto* cam2 = go2->AddComponent<Camera>();
  cam2->SetDepth(5);
  // This camera owns columns 160 to 319. Being deeper it draws after the main camera, clears its
  // half to green and then draws the red square over it, so column 300 ends up red.
  cam2->SetRect(Rect(0.5f, 0, 0.5f, 1));
  cam2->SetBackgroundColor(Color::green());
  auto rt = std::make_shared<RenderTexture>(32, 32);
  GameObject* go3 = GameObject::Create("texture camera");
  go3->transform()->SetPosition({0, 0, -10});
  auto* cam3 = go3->AddComponent<Camera>();
  cam3->SetDepth(-5);
  cam3->SetTargetTexture(rt);
  cam3->SetBackgroundColor(Color(0, 0, 1, 0));
  // No layer is visible to this camera, so its target holds nothing but the clear colour.
  cam3->SetCullingMask(0);
  auto all = Camera::allCameras();
  // The size is asserted because the lines below index the list. Creation order was main, overlay,
  // texture, so the expected order can come only from the depths.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], cam3);
  EXPECT_EQ(all[1], cam);
  EXPECT_EQ(all[2], cam2);
  EXPECT_EQ(Camera::main(), cam);
  RenderSystem::RenderFrame();
  const auto& px = Graphics::device().screenPixels();
  EXPECT_EQ(px[static_cast<size_t>(90) * kW + 10], kRed);
  EXPECT_EQ(px[static_cast<size_t>(90) * kW + 300], kRed);  // second camera draws the square too
  // The clear keeps blue at 255 although its alpha is 0, so the background colour is stored
  // without being multiplied by alpha.
  EXPECT_EQ(rt->sampledPixels()[0], (Color32{0, 0, 255, 0}));  // cleared, nothing culled in
}

TEST_F(RenderSceneTest, LineAndMeshRenderers) {
  GameObject* lineGo = GameObject::Create("line");
  auto* line = lineGo->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(0, {-6, -3, 0});
  line->SetPosition(1, {6, -3, 0});
  line->SetStartWidth(1);
  // A width of 1 around y -3 covers -3.5 to -2.5, which is why the probe at -3.7 must miss.
  line->SetEndWidth(1);
  line->SetStartColor(Color::green());
  line->SetEndColor(Color::green());
  GameObject* meshGo = GameObject::Create("mesh");
  meshGo->transform()->SetPosition({0, 2, 0});
  // Vertices are local to the object at y 2, so in the world the triangle runs from (-2, 1) and
  // (2, 1) up to (0, 4). The probe at (1.9, 3.5) lies within its bounding box but outside its
  // sloping edge.
  meshGo->AddComponent<MeshFilter>()->mesh()->SetVertices({{-2, -1, 0}, {2, -1, 0}, {0, 2, 0}});
  meshGo->GetComponent<MeshFilter>()->mesh()->SetTriangles({0, 1, 2});
  meshGo->GetComponent<MeshFilter>()->mesh()->SetColors({Color::blue(), Color::blue(), Color::blue()});
  meshGo->AddComponent<MeshRenderer>();
  RenderSystem::RenderFrame();
  EXPECT_EQ(Probe({0, -3, 0}), kGreen);
  EXPECT_EQ(Probe({0, -3.7f, 0}), kBlack);
  EXPECT_EQ(Probe({0, 2, 0}), kBlue);
  EXPECT_EQ(Probe({1.9f, 3.5f, 0}), kBlack);
  // The stored points are not converted. The same numbers are now read relative to the object, so
  // moving it to y 5 puts the line at 5 - 3 = 2, across the mesh.
  line->SetUseWorldSpace(false);
  lineGo->transform()->SetPosition({0, 5, 0});  // local points follow the object now
  RenderSystem::RenderFrame();
  EXPECT_EQ(Probe({0, -3, 0}), kBlack);
  EXPECT_EQ(Probe({-5, 2, 0}), kGreen);
  EXPECT_EQ(Probe({0, 2, 0}), kBlue);  // the mesh was created later: same order, on top
}

// Records visibility notices as text so that their order and number can be compared at once. The
// log pointer starts null and is not checked, so it must be set before the first frame and stay
// valid as long as notices can arrive.
class VisibilityProbe : public Behaviour, public IBecameVisible {
 public:
  std::vector<std::string>* log = nullptr;
  void OnBecameVisible() override { log->push_back("visible"); }
  void OnBecameInvisible() override { log->push_back("invisible"); }
};

TEST_F(RenderSceneTest, VisibilityNoticesFollowCameraCulling) {
  std::vector<std::string> log;
  auto* sr = Square("seen", {0, 0, 0}, 1, Color::red());
  sr->gameObject()->AddComponent<VisibilityProbe>()->log = &log;
  RenderSystem::RenderFrame();
  // The second identical frame must add nothing, because a notice marks a change of state and is
  // not sent per frame.
  RenderSystem::RenderFrame();
  EXPECT_TRUE(sr->isVisible());
  // The view reaches about 8.9 units to each side, so x 50 is well outside it.
  sr->transform()->SetPosition({50, 0, 0});
  RenderSystem::RenderFrame();
  EXPECT_FALSE(sr->isVisible());
  // The renderer is already invisible, so this frame adds no entry. It shows that a place behind
  // the camera at z -10 counts as unseen.
  sr->transform()->SetPosition({0, 0, -20});  // behind the camera
  RenderSystem::RenderFrame();
  sr->transform()->SetPosition({0, 0, 0});
  RenderSystem::RenderFrame();
  sr->SetEnabled(false);
  RenderSystem::RenderFrame();
  // Six frames give four entries: shown, moved away, brought back, disabled.
  EXPECT_EQ(log, (std::vector<std::string>{"visible", "invisible", "visible", "invisible"}));
}

TEST_F(RenderSceneTest, PlaceholderSpriteHasAuthoredSizeAndTint) {
  // 200 by 100 pixels at 100 per unit give 2 by 1 world units. The name is also the input of
  // PlaceholderTint, so the expected colour must be asked for with exactly the same text.
  auto sprite = Sprite::CreatePlaceholder("美术室 board", {200, 100}, {0.5f, 0.5f}, 100);
  ASSERT_TRUE(sprite);
  EXPECT_TRUE(sprite->isPlaceholder());
  EXPECT_EQ(sprite->name(), "美术室 board");
  GameObject* go = GameObject::Create("ph");
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->SetSprite(sprite);
  EXPECT_NEAR(sr->bounds().size().x, 2.0f, 1e-4f);
  EXPECT_NEAR(sr->bounds().size().y, 1.0f, 1e-4f);
  RenderSystem::RenderFrame();
  Color32 tint = PlaceholderTint("美术室 board");
  Color32 inner = Probe({-0.9f, 0.4f, 0});  // inside, near the corner: fill, not text
  // The fill appears at 200/255 of the tint over the black background: a tint red of 128 gives
  // 100.
  EXPECT_NEAR(inner.r, tint.r * 200 / 255, 3);
  EXPECT_EQ(Probe({1.2f, 0, 0}), kBlack);
  // The name is written on it: some pixels in the middle are dark.
  int dark = 0;
  // Walks the middle line in steps of 0.02 units, finer than a pixel at 1/18 of a unit, so no
  // column is skipped. The fill has about 78 percent of the tint's red, so anything below a third
  // of it is not plain fill.
  for (float x = -0.8f; x < 0.8f; x += 0.02f) dark += Probe({x, 0, 0}).r < tint.r / 3;
  EXPECT_GT(dark, 0);
}

TEST_F(RenderSceneTest, InstantiateKeepsSpritesAndMaterialsMadeByCode) {
  auto* sr = Square("original", {0, 0, 0}, 1, Color::red(), 4);
  // Asking for material() also makes that copy the renderer's current material, which is why the
  // clone's sharedMaterial can be compared with it below.
  auto mat = sr->material();  // the renderer's own copy
  mat->SetColor(Color(1, 1, 1, 0.5f));
  sr->SetFlipX(true);
  GameObject* copy = Object::Instantiate(sr->gameObject());
  auto* csr = copy->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(csr);
  // Pointer equality is intended: the clone refers to the same sprite and material objects and
  // does not duplicate them.
  EXPECT_EQ(csr->sprite(), sr->sprite());
  EXPECT_EQ(csr->sharedMaterial(), mat);
  EXPECT_EQ(csr->sortingOrder(), 4);
  EXPECT_TRUE(csr->flipX());
  EXPECT_EQ(csr->color(), Color::red());
}

TEST_F(RenderSceneTest, ScreenshotWritesTheLastFrame) {
  Square("red", {0, 0, 0}, 2, Color::red());
  RenderSystem::RenderFrame();
  // The process id keeps test processes running side by side from writing the same file.
  auto path = std::filesystem::temp_directory_path() / ("render_shot_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(WriteScreenshot(path.string()));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // The 1x1 size is only a start; LoadImage takes over the size of the decoded picture, as the
  // width check shows.
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(bytes));
  EXPECT_EQ(back.width(), kW);
  // The square is 2 units, or 36 pixels, wide around the centre, so this pixel is red while (2, 2)
  // stays background.
  EXPECT_EQ(back.GetPixel32(kW / 2, kH / 2), kRed);
  EXPECT_EQ(back.GetPixel32(2, 2), kBlack);
  std::filesystem::remove(path);
  // Swapping the device in the middle of the test shows that a device without a picture makes the
  // call return false.
  Graphics::SetDevice(std::make_unique<NullDevice>(kW, kH));
  EXPECT_FALSE(WriteScreenshot(path.string()));
}

// Camera conversions: screen 320x180, camera at (0, 0, -10), size 5.
TEST_F(RenderSceneTest, CameraConversionTable) {
  // Each row names one point in three spaces, so all six conversions can be checked from it in
  // both directions. The z of viewport and screen points is the distance from the camera: world z
  // 5 seen from -10 gives 15.
  struct Case {
    Rect rect;
    float aspect;  // 0 = from the viewport
    Vector3 world;
    Vector3 viewport;
    Vector3 screen;
  } cases[] = {
      // Whole screen: aspect 16:9, view 17.78 x 10 units.
      {{0, 0, 1, 1}, 0, {0, 0, 0}, {0.5f, 0.5f, 10}, {160, 90, 10}},
      {{0, 0, 1, 1}, 0, {-80.0f / 9, -5, 0}, {0, 0, 10}, {0, 0, 10}},
      {{0, 0, 1, 1}, 0, {80.0f / 9, 5, 5}, {1, 1, 15}, {320, 180, 15}},
      // Lower half: aspect doubles, the origin of screen points stays the screen's corner.
      {{0, 0, 1, 0.5f}, 0, {0, 0, 0}, {0.5f, 0.5f, 10}, {160, 45, 10}},
      {{0, 0, 1, 0.5f}, 0, {160.0f / 9, 5, 0}, {1, 1, 10}, {320, 90, 10}},
      // Right half, explicit aspect 1.
      {{0.5f, 0, 0.5f, 1}, 1, {5, -5, 0}, {1, 0, 10}, {320, 0, 10}},
      {{0.5f, 0, 0.5f, 1}, 1, {0, 0, 0}, {0.5f, 0.5f, 10}, {240, 90, 10}},
  };
  // Compares with a tolerance of 0.001 per component, since values such as 80/9 have no exact
  // float form.
  auto near = [](Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f;
  };
  for (const Case& c : cases) {
    cam->SetRect(c.rect);
    // An explicit aspect outlasts a change of rect, so rows marked 0 have to reset it to get the
    // viewport's own ratio, for instance 320 / 90 for the lower half.
    if (c.aspect > 0) cam->SetAspect(c.aspect); else cam->ResetAspect();
    SCOPED_TRACE(testing::Message() << c.rect.x << "," << c.rect.y << "," << c.rect.width << "," << c.rect.height
                                    << " world " << c.world);
    EXPECT_PRED2(near, cam->WorldToViewportPoint(c.world), c.viewport);
    EXPECT_PRED2(near, cam->WorldToScreenPoint(c.world), c.screen);
    EXPECT_PRED2(near, cam->ViewportToWorldPoint(c.viewport), c.world);
    EXPECT_PRED2(near, cam->ScreenToWorldPoint(c.screen), c.world);
    EXPECT_PRED2(near, cam->ScreenToViewportPoint(c.screen), c.viewport);
    EXPECT_PRED2(near, cam->ViewportToScreenPoint(c.viewport), c.screen);
  }
  cam->SetRect(Rect(0, 0, 1, 1));
  // The last row leaves an explicit aspect of 1 behind, which would spoil the 16:9 check below.
  cam->ResetAspect();
  EXPECT_NEAR(cam->aspect(), 16.0f / 9, 1e-5f);
  Ray ray = cam->ScreenPointToRay({160, 90, 0});
  // The ray starts on the near plane, 0.3 in front of the camera at z -10, not at the camera
  // itself.
  EXPECT_PRED2(near, ray.origin, Vector3(0, 0, -9.7f));
  EXPECT_PRED2(near, ray.direction, Vector3(0, 0, 1));
  // An out-of-range viewport is kept inside the target.
  cam->SetRect(Rect(-0.5f, 0.5f, 2, 1));
  // The requested area spans x -0.5 to 1.5 and y 0.5 to 1.5. Cut to 0..1 it leaves the full width
  // and the upper half, so the size shrinks and the area is not shifted.
  EXPECT_EQ(cam->rect(), Rect(0, 0.5f, 1, 0.5f));
  // A zero-height viewport maps to its origin rather than to infinity.
  cam->SetRect(Rect(0, 0, 1, 0));
  Vector3 v = cam->ScreenToViewportPoint({10, 10, 0});
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

// Gives each test its own assets folder on disk. Resource paths are relative to the Resources
// folder below root, so a file written as "Atlas/pic.png" is loaded as "Atlas/pic".
class ResourceLoaderTest : public RenderSceneTest {
 protected:
  void SetUp() override {
    RenderSceneTest::SetUp();
    root = std::filesystem::temp_directory_path() / ("render_res_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Resources" / "Atlas");
    std::filesystem::create_directories(root / "Resources" / "Material");
    InstallRenderModule();
    Resources::SetAssetsRoot(root);
  }
  void TearDown() override {
    // Both tests use paths such as "Atlas/pic", so a cached entry left here could answer the next
    // test's load with this test's picture.
    Resources::ClearCache();
    // The assets root is shared by the whole process, so it is put back before the temporary
    // folder is deleted.
    Resources::SetAssetsRoot(SCHOOLTOWN_ASSETS_DIR);
    std::filesystem::remove_all(root);
    RenderSceneTest::TearDown();
  }
  void Write(const std::string& rel, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next load. Folders are not created and a failed write is not reported, so the target folder
    // must already exist.
    std::ofstream(root / "Resources" / rel, std::ios::binary) << bytes;
  }
  std::filesystem::path root;
};

TEST_F(ResourceLoaderTest, SpritesTexturesAndMaterialsLoadByPath) {
  Texture2D pic(40, 20);
  pic.SetPixel(0, 0, Color::red());
  auto png = pic.EncodeToPNG();
  Write("Atlas/pic.png", std::string(png.begin(), png.end()));
  Write("Atlas/pic.sprite.json", R"({"pivot": [0, 0], "pixelsPerUnit": 20, "noMirror": true})");
  // There is no picture beside this description, so its size is all the loader has, and the result
  // is a placeholder of that size.
  Write("Atlas/ghost.sprite.json", R"({"size": [300, 150]})");
  Write("Material/Pen.json", R"({"shader": "Sprites/Default", "color": [1, 0, 0, 0.5], "texture": "Atlas/pic"})");
  Write("Atlas/broken.png", "not a picture");

  auto sprite = Resources::Load<Sprite>("Atlas/pic");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name(), "pic");
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 20);
  EXPECT_EQ(sprite->normalizedPivot(), Vector2(0, 0));
  EXPECT_EQ(sprite->rect(), Rect(0, 0, 40, 20));
  // 40 by 20 pixels at the file's 20 per unit give 2 by 1 units; the depth of a sprite is zero.
  EXPECT_EQ(sprite->bounds().size(), Vector3(2, 1, 0));
  EXPECT_FALSE(sprite->isPlaceholder());
  EXPECT_TRUE(sprite->keepsUnmirrored());

  auto tex = Resources::Load<Texture2D>("Atlas/pic.png");  // extension ignored
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->GetPixel32(0, 0), kRed);

  auto ghost = Resources::Load<Sprite>("Atlas/ghost");
  ASSERT_TRUE(ghost);
  EXPECT_TRUE(ghost->isPlaceholder());
  EXPECT_TRUE(ghost->keepsUnmirrored());  // its name is written on it
  EXPECT_EQ(ghost->rect(), Rect(0, 0, 300, 150));

  auto mat = Resources::Load<Material>("Material/Pen");
  ASSERT_TRUE(mat);
  EXPECT_EQ(mat->color(), Color(1, 0, 0, 0.5f));
  EXPECT_TRUE(mat->mainTexture());

  // A missing picture, an undecodable one and a path that climbs out with ".." all end in null
  // rather than in a placeholder.
  EXPECT_EQ(Resources::Load<Sprite>("Atlas/missing"), nullptr);
  EXPECT_EQ(Resources::Load<Sprite>("Atlas/broken"), nullptr);
  EXPECT_EQ(Resources::Load<Sprite>("../Atlas/pic"), nullptr);
}

// A scene whose activation is held back decodes the pictures it names in the waiting frames;
// the activation must then find exactly what it would have loaded itself, and a bad picture
// must cost the scene nothing but that picture.
TEST_F(ResourceLoaderTest, PicturesDecodedWhileASceneWaitsAreThoseItsActivationLoads) {
  // The scene file names its components by type, so "SpriteRenderer" must be registered before the
  // scene is loaded.
  RegisterRenderTypes(Registry::Default());
  std::vector<std::string> logs;
  // Removes the log sink on every way out, including an early return from a failed ASSERT. It is
  // declared after logs and therefore destroyed first, so the callback never writes into a dead
  // vector.
  struct Sink {
    int id;
    ~Sink() { Log::RemoveSink(id); }
  } sink{Log::AddSink([&](LogLevel level, std::string_view m) {
    if (level != LogLevel::Info) logs.emplace_back(m);
  })};
  // Counts the collected messages that contain the given text. Info messages were filtered out on
  // arrival and are not counted.
  auto count = [&](const std::string& part) {
    return std::count_if(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  Texture2D pic(40, 20);
  pic.SetPixel(0, 0, Color::red());
  // A half-transparent pixel makes the picture not opaque and its multiplied pixels different from
  // the plain ones, so the later comparisons of both can really tell a difference.
  pic.SetPixel(39, 19, Color(0, 0, 1, 0.5f));
  pic.Apply();
  auto png = pic.EncodeToPNG();
  Write("Atlas/pic.png", std::string(png.begin(), png.end()));
  Write("Atlas/pic.sprite.json", R"({"pivot": [0, 0], "pixelsPerUnit": 20})");
  Write("Atlas/broken.png", "not a picture");
  std::filesystem::create_directories(root / "Scenes");
  std::ofstream(root / "Scenes" / "Held.json") << R"({"objects": [
    {"name": "Pic", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Atlas/pic"}}]},
    {"name": "Broken", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Atlas/broken"}}]},
    {"name": "Missing", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Atlas/none"}}]}]})";

  // What a load without the waiting frames gives.
  auto reference = Resources::Load<Sprite>("Atlas/pic");
  ASSERT_TRUE(reference);
  auto referenceTex = std::dynamic_pointer_cast<Texture2D>(reference->texture());
  ASSERT_TRUE(referenceTex);
  const std::vector<Color32> referencePixels = referenceTex->GetPixels32();
  const bool referenceOpaque = referenceTex->isOpaque();
  // The pixels are copied out because the texture is released below. premultipliedPixels gives a
  // bare pointer, so the length has to come from the plain pixel list.
  const std::vector<Color32> referenceDrawn(referenceTex->premultipliedPixels(),
                                            referenceTex->premultipliedPixels() + referencePixels.size());
  reference.reset();
  referenceTex.reset();
  // With the references dropped and the cache emptied, the scene cannot simply receive the sprite
  // loaded here; clearing the logs likewise restarts the counts.
  Resources::ClearCache();
  logs.clear();

  auto op = SceneManager::LoadSceneAsync("Held");
  ASSERT_TRUE(op);
  // Activation is held back before any frame runs, so the scene cannot come up early and the five
  // frames are left for decoding.
  op->SetAllowSceneActivation(false);
  FrameLoop::RunFrames(5);
  EXPECT_FALSE(op->isDone());
  // The bad picture is reported when it is decoded; the missing one is no picture to decode.
  EXPECT_EQ(count("DecodeImage"), 1);
  // The decoder's message does not name the file. The one that does comes from the load itself,
  // which happens only at activation.
  EXPECT_EQ(count("broken"), 0);
  // From here on only what was decoded in the waiting frames can give the picture.
  Write("Atlas/pic.png", "overwritten");

  op->SetAllowSceneActivation(true);
  // One frame must be enough to finish once activation is allowed.
  FrameLoop::RunFrame();
  ASSERT_TRUE(op->isDone());
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "Held");
  auto* picRenderer = GameObject::Find("Pic")->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(picRenderer->sprite());
  const Sprite& sprite = *picRenderer->sprite();
  EXPECT_EQ(sprite.name(), "pic");
  EXPECT_EQ(sprite.rect(), Rect(0, 0, 40, 20));
  EXPECT_EQ(sprite.normalizedPivot(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(sprite.pixelsPerUnit(), 20);
  auto tex = std::dynamic_pointer_cast<Texture2D>(sprite.texture());
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->name(), "pic");
  // Plain pixels, the opaque flag and the multiplied pixels are compared separately, because
  // drawing depends on more than the plain pixels.
  EXPECT_EQ(tex->GetPixels32(), referencePixels);
  EXPECT_EQ(tex->isOpaque(), referenceOpaque);
  EXPECT_EQ(std::vector<Color32>(tex->premultipliedPixels(), tex->premultipliedPixels() + referencePixels.size()),
            referenceDrawn);
  EXPECT_EQ(Resources::Load<Sprite>("Atlas/pic"), picRenderer->sprite());  // cached as a load would cache it

  // The bad picture failed as its own load fails, its decoding reported once; the rest of the
  // scene came up.
  auto* broken = GameObject::Find("Broken")->GetComponent<SpriteRenderer>();
  // Either result is accepted: no sprite at all, or a placeholder standing in for it.
  EXPECT_TRUE(!broken->sprite() || broken->sprite()->isPlaceholder());
  EXPECT_EQ(count("cannot decode " + (root / "Resources" / "Atlas" / "broken.png").string()), 1);
  // The count is still the one from the waiting frames, so activation used the remembered failure
  // and did not decode the file a second time.
  EXPECT_EQ(count("DecodeImage"), 1);
  // The object exists even though its sprite path leads to no file.
  EXPECT_TRUE(GameObject::Find("Missing"));
}

}  // namespace
