/*
 * Casts rays at box and mesh colliders and checks which objects are hit, in what order and how far
 * away. Each test builds its own small scene, then changes transforms, layers, active state or
 * shapes and casts again, which shows that the queries follow the current state of the world. The
 * closing tests cover what a copied collider keeps and how a box takes its size from a sprite.
 * Resetting the world after each test frees the objects, so the tests do not clean up themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/vector/VectorPicture.h"

using namespace engine;

namespace {

class Picking : public ::testing::Test {
 protected:
  void TearDown() override { Application::ResetWorld(); }

  // The values are local, so a parent's position and scale apply on top of them.
  static BoxCollider* Box(const char* name, Vector3 pos, Vector3 scale = {1, 1, 1}, Vector3 euler = {},
                          Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->transform()->SetLocalEulerAngles(euler);
    return go->AddComponent<BoxCollider>();
  }

  static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.transform->gameObject()->name());
    return out;
  }

  // Runs along +z from z = -10, so the distance is the z of the face plus 10: a unit box at the
  // origin has its front face at -0.5 and is hit at 9.5.
  static Ray Down(float x, float y) { return Ray({x, y, -10}, {0, 0, 1}); }
};

}  // namespace

TEST_F(Picking, RaycastAllHonoursWorldTransformsNearestFirst) {
  Box("A", {0, 0, 0});
  Box("B", {0, 0, 5}, {2, 2, 2});
  // Turned by 45 degrees, the box reaches half its diagonal, about 0.707, to each side. At y = 0
  // it ends at x = 3.707 instead of 3.5, but at y = 0.6 it is already too narrow for x = 3.6.
  Box("Rotated", {3, 0, 0}, {1, 1, 1}, {0, 0, 45});
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetLocalScale({3, 3, 3});
  // In the world its centre is at 10 + 3 * 1 = 13 and its side is 3, so it spans x from 11.5 to
  // 14.5 and its front face lies at z = -1.5.
  Box("Child", {1, 0, 0}, {1, 1, 1}, {}, parent->transform());
  // Same front face depth: the object at the smaller z goes first.
  BoxCollider* tieFar = Box("TieFar", {20, 0, 0.5f});
  // A depth of 2 around z = 0.5 puts the front face at -0.5, level with that of the unit box at z
  // = 0.
  tieFar->SetSize({1, 1, 2});
  Box("TieNear", {20, 0, 0});

  struct Case {
    Ray ray;
    std::vector<std::string> names;
    // Not compared when no hit is expected.
    float firstDistance;
  };
  const Case cases[] = {
      {Down(0, 0), {"A", "B"}, 9.5f},
      {Down(0.8f, 0), {"B"}, 14.0f},          // outside A, inside B's doubled size
      {Down(3.6f, 0), {"Rotated"}, 9.5f},     // only the 45-degree turn brings it in reach
      {Down(3.6f, 0.6f), {}, 0},
      {Down(14.2f, 0), {"Child"}, 8.5f},      // parent scale 3 applies to the child's box
      {Down(15, 0), {}, 0},
      {Down(20, 0), {"TieNear", "TieFar"}, 9.5f},
      {Ray({0, 0, 20}, {0, 0, -1}), {"B", "A"}, 14.0f},  // from behind
      {Ray({-10, 0, 0}, {1, 0, 0}), {"A", "Rotated", "Child", "TieNear", "TieFar"}, 9.5f},
  };
  for (const Case& c : cases) {
    auto hits = Physics::RaycastAll(c.ray);
    EXPECT_EQ(Names(hits), c.names) << c.ray.origin;
    if (!hits.empty()) {
      EXPECT_NEAR(hits[0].distance, c.firstDistance, 1e-4) << c.ray.origin;
    }
  }
  RaycastHit h;
  ASSERT_TRUE(Physics::Raycast(Down(0, 0), h));
  EXPECT_NEAR(h.point.z, -0.5f, 1e-5);
  EXPECT_NEAR(h.normal.z, -1.0f, 1e-5);
}

TEST_F(Picking, OnlyLiveEnabledCollidersOnTheMaskAreHit) {
  BoxCollider* a = Box("A", {0, 0, 0});
  BoxCollider* b = Box("B", {0, 0, 2});
  BoxCollider* c = Box("C", {0, 0, 4});
  BoxCollider* d = Box("D", {0, 0, 6});
  Box("E", {0, 0, 8});
  a->SetEnabled(false);
  b->gameObject()->SetActive(false);
  c->gameObject()->SetLayer(Physics::IgnoreRaycastLayer);
  Object::Destroy(d->gameObject());  // marked now, freed at the end of the frame
  EXPECT_EQ(Names(Physics::RaycastAll(Down(0, 0))), std::vector<std::string>{"E"});
  // The wider mask brings back C alone: it overrides the layer, but not a disabled collider, an
  // inactive object or one marked for destruction.
  EXPECT_EQ(Names(Physics::RaycastAll(Down(0, 0), Mathf::Infinity, Physics::AllLayers)),
            (std::vector<std::string>{"C", "E"}));
  EXPECT_TRUE(Physics::RaycastAll(Down(0, 0), 17.0f).empty());  // E's face is 17.5 away
  // A ray that starts inside a box does not hit it.
  EXPECT_EQ(Names(Physics::RaycastAll(Ray({0, 0, 8}, {0, 0, 1}))), std::vector<std::string>{});
  // A zero scale flattens the collider away.
  Box("Flat", {30, 0, 0}, {0, 1, 1});
  EXPECT_TRUE(Physics::RaycastAll(Down(30, 0)).empty());
}

namespace {
// Plays the part of a drawing component whose picture arrives late: the collider gets null until
// the flag is set.
struct PictureSource : public Behaviour, public IColliderMeshSource {
  VectorPicture picture;
  bool has = false;
  const VectorPicture* colliderPicture() const override { return has ? &picture : nullptr; }
};
}  // namespace

TEST_F(Picking, MeshColliderUsesTheDrawnPicture) {
  // SVG y runs downwards, so with 100 pixels per unit and the pivot at the bottom-left, (0,200)
  // becomes (0,0), (200,200) becomes (2,0) and (0,0) becomes (0,2).
  auto svg = ParseSvg(R"(<svg viewBox="0 0 200 200"><polygon points="0,200 200,200 0,0"/></svg>)");
  ASSERT_TRUE(svg);
  // Local units with the pivot at the bottom-left: a right triangle with legs of 2.
  VectorPicture local = ToLocalUnits(*svg, 100, {0, 1});

  GameObject* go = GameObject::Create("Region");
  go->transform()->SetPosition({5, 5, 1});
  auto* source = go->AddComponent<PictureSource>();
  go->AddComponent<MeshCollider>();
  EXPECT_TRUE(Physics::RaycastAll(Down(5.2f, 5.2f)).empty());  // no picture yet
  source->picture = local;
  source->has = true;
  // Nothing tells the collider about the new picture, so this cast has to notice it by itself.
  auto hits = Physics::RaycastAll(Down(5.2f, 5.2f));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, 11.0f, 1e-5);
  // Inside the triangle, local x and y add up to at most 2. The earlier point gives 0.2 + 0.2,
  // this one 1.8 + 1.8, although it still lies within the bounding square.
  EXPECT_TRUE(Physics::RaycastAll(Down(6.8f, 6.8f)).empty());  // beyond the hypotenuse

  // An explicit mesh, here the same triangle turned into 3D vertices.
  GameObject* other = GameObject::Create("Mesh");
  other->transform()->SetPosition({20, 0, 0});
  auto* mesh = other->AddComponent<MeshCollider>();
  mesh->SetMesh(local);
  EXPECT_EQ(mesh->indices().size(), 3u);
  EXPECT_EQ(Physics::RaycastAll(Down(20.5f, 0.5f)).size(), 1u);
  EXPECT_TRUE(Physics::RaycastAll(Down(21.9f, 1.9f)).empty());
  Bounds b = mesh->bounds();
  EXPECT_NEAR(b.min().x, 20, 1e-5);
  EXPECT_NEAR(b.max().y, 2, 1e-5);
  // Out-of-range indices are refused rather than read.
  mesh->SetMesh({{0, 0, 0}}, {0, 1, 2});
  EXPECT_TRUE(mesh->indices().empty());
}

TEST_F(Picking, InstantiatedBoxKeepsItsShape) {
  BoxCollider* box = Box("Cup", {0, 0, 0});
  box->SetCenter({0, 0.5f, 0});
  box->SetSize({2, 1, 0.2f});
  box->SetIsTrigger(true);
  GameObject* copy = Object::Instantiate(box->gameObject());
  copy->transform()->SetPosition({10, 0, 0});
  auto* b2 = copy->GetComponent<BoxCollider>();
  ASSERT_NE(b2, nullptr);
  EXPECT_EQ(b2->center(), box->center());
  EXPECT_EQ(b2->size(), box->size());
  EXPECT_TRUE(b2->isTrigger());
  // The copy spans x from 9 to 11 and y from 0 to 1. A default unit box would end at 10.5 and 0.5,
  // so this hit proves the shape was copied, and also that a trigger can be hit by rays.
  EXPECT_EQ(Names(Physics::RaycastAll(Down(10.9f, 0.9f))), std::vector<std::string>{"Cup(Clone)"});
  Bounds b = b2->bounds();
  EXPECT_NEAR(b.min().x, 9, 1e-5);
  EXPECT_NEAR(b.max().y, 1, 1e-5);
}

TEST_F(Picking, BoxAddedToADrawnObjectFitsTheDrawing) {
  GameObject* go = GameObject::Create("Button");
  go->transform()->SetPosition({5, 0, 0});
  auto* sr = go->AddComponent<SpriteRenderer>();
  // 200x100 pixels, pivot at the bottom-left: 2x1 units up and right of the position.
  sr->SetSprite(Sprite::CreatePlaceholder("button", {200, 100}, {0, 0}, 100));
  // The sprite has to be set before this, because the box takes its size from the drawing when it
  // wakes.
  auto* box = go->AddComponent<BoxCollider>();
  EXPECT_EQ(box->center(), Vector3(1, 0.5f, 0));
  EXPECT_EQ(box->size(), Vector3(2, 1, 0.2f));
  EXPECT_EQ(Physics::RaycastAll(Down(6.9f, 0.9f)).size(), 1u);
  EXPECT_TRUE(Physics::RaycastAll(Down(4.9f, 0.5f)).empty());
  // Without a drawing, or with a size given before waking, nothing is fitted.
  EXPECT_EQ(Box("Plain", {0, 0, 0})->size(), Vector3(1, 1, 1));
  GameObject* off = GameObject::Create("Inactive");
  off->SetActive(false);
  off->AddComponent<SpriteRenderer>()->SetSprite(Sprite::CreatePlaceholder("b", {300, 300}, {0.5f, 0.5f}, 100));
  auto* preset = off->AddComponent<BoxCollider>();
  // This equals the default size, so the fitting must go by whether a size was given and not by
  // its value; otherwise the box would become 3x3 units.
  preset->SetSize({1, 1, 1});
  off->SetActive(true);
  EXPECT_EQ(preset->size(), Vector3(1, 1, 1));

  auto* box2d = go->AddComponent<BoxCollider2D>();
  EXPECT_EQ(box2d->size(), Vector2(2, 1));
  EXPECT_EQ(box2d->offset(), Vector2(1, 0.5f));
  // The fitted box spans x from 5 to 7 and y from 0 to 1 in the world, so a point near its upper
  // right corner is inside.
  EXPECT_EQ(Physics2D::OverlapPoint({6.9f, 0.9f}), box2d);
}
