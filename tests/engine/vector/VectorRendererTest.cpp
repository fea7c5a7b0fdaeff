// A vector picture drawn through the software target, and picked through its mesh collider.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareDevice.h"
#include "engine/vector/VectorRenderer.h"

using namespace engine;

namespace {

constexpr int kW = 320, kH = 180;

// Sets up a world with one camera, a software device to draw into, and a picture whose left half
// is opaque red and right half is blue at half opacity.
class VectorRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears out objects left by earlier tests, which would otherwise appear in the frame.
    Application::ResetWorld();
    Graphics::SetDevice(std::make_unique<SoftwareDevice>(kW, kH));
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    cam = go->AddComponent<Camera>();
    cam->SetBackgroundColor(Color::black());
    auto pic = ParseSvg(R"(<svg viewBox="0 0 200 200">
        <rect id="left" width="100" height="200" fill="#f00"/>
        <rect id="right" x="100" width="100" height="200" fill="#00f" fill-opacity="0.5"/></svg>)");
    asset = std::make_shared<VectorPictureAsset>("two", *pic);
  }
  void TearDown() override {
    Application::ResetWorld();
    Graphics::SetDevice(nullptr);
  }
  // Projects a world point to a pixel and reads it from the row-major screen buffer, kW pixels to
  // a row. The point must project inside the screen, as the index is used as it comes.
  Color32 Probe(Vector3 world) const {
    Vector3 s = cam->WorldToScreenPoint(world);
    int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
    return Graphics::device().screenPixels()[static_cast<size_t>(y) * kW + x];
  }
  Camera* cam = nullptr;
  std::shared_ptr<VectorPictureAsset> asset;
};

}  // namespace

TEST_F(VectorRendererTest, DrawsShapesTintedAroundThePivot) {
  GameObject* go = GameObject::Create("Piece");
  go->transform()->SetPosition({1, 1, 0});
  auto* vr = go->AddComponent<VectorRenderer>();
  vr->SetPicture(asset);
  RenderSystem::RenderFrame();
  // Centre pivot: the 2x2 picture spans 0..2 around (1, 1).
  EXPECT_EQ(Probe({0.5f, 1, 0}), Color32(255, 0, 0, 255));
  Color32 right = Probe({1.5f, 1, 0});
  EXPECT_EQ(right.r, 0);
  // Blue at half opacity over the black background gives 255 * 0.5, about 128.
  EXPECT_NEAR(right.b, 128, 2);
  EXPECT_EQ(Probe({-0.5f, 1, 0}), Color32(0, 0, 0, 255));
  Bounds b = vr->bounds();
  EXPECT_NEAR(b.min().x, 0, 1e-5);
  EXPECT_NEAR(b.max().y, 2, 1e-5);

  // This pivot counts y upwards, unlike the one ToLocalUnits takes. The picture now spans 1 to 3
  // on both axes, so (0.5, 0.5) shows background.
  vr->SetPivot({0, 0});  // bottom-left at the object's position
  vr->SetColor({0.5f, 1, 1, 1});
  RenderSystem::RenderFrame();
  EXPECT_NEAR(Probe({1.5f, 1.5f, 0}).r, 128, 2);
  EXPECT_EQ(Probe({0.5f, 0.5f, 0}), Color32(0, 0, 0, 255));
}

// The collider is added before any picture exists and must follow later changes to picture and
// scale.
TEST_F(VectorRendererTest, MeshColliderPicksTheDrawnShapes) {
  GameObject* go = GameObject::Create("Region");
  auto* vr = go->AddComponent<VectorRenderer>();
  go->AddComponent<MeshCollider>();
  auto cast = [](float x, float y) { return Physics::RaycastAll(Ray({x, y, -10}, {0, 0, 1})).size(); };
  EXPECT_EQ(cast(0.5f, 0), 0u);  // nothing to pick before the picture arrives
  vr->SetPicture(asset);
  EXPECT_EQ(cast(0.5f, 0), 1u);
  // 200 pixels at 100 per unit make a 2x2 picture around the origin, so x = 1.5 misses until
  // scaling by 2 widens it to -2 to 2.
  EXPECT_EQ(cast(1.5f, 0), 0u);
  go->transform()->SetLocalScale({2, 2, 1});
  EXPECT_EQ(cast(1.5f, 0), 1u);
}
