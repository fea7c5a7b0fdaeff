#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2D.h"

using namespace engine;

namespace {

class Physics2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Physics2D::SetAutoSimulation(false);
    Physics2D::SetGravity({0, -9.81f});
  }
  void TearDown() override {
    Application::ResetWorld();
    Physics2D::SetAutoSimulation(true);
  }

  template <class C>
  static C* Make(const char* name, Vector2 pos, Vector3 scale = {1, 1, 1}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({pos.x, pos.y, 0});
    go->transform()->SetLocalScale(scale);
    return go->AddComponent<C>();
  }
  static void Run(int steps) {
    for (int i = 0; i < steps; ++i) Physics2D::Simulate(1.0f / 60.0f);
  }
};

// Writes every notice of its object into a shared log.
struct Recorder : public Behaviour, public ICollisionListener2D {
  std::vector<std::string>* log = nullptr;
  bool destroySelfOnCollision = false;
  void Put(const std::string& what, const GameObject* other) {
    log->push_back(gameObject()->name() + " " + what + " " + (other ? other->name() : "null"));
  }
  void OnTriggerEnter2D(Collider2D* other) override { Put("trigger-enter", other ? other->gameObject() : nullptr); }
  void OnTriggerExit2D(Collider2D* other) override { Put("trigger-exit", other ? other->gameObject() : nullptr); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Put("collision-enter", c.gameObject());
    if (destroySelfOnCollision) Object::Destroy(gameObject());
  }
  void OnCollisionExit2D(const Collision2D& c) override { Put("collision-exit", c.gameObject()); }
};

// Queries reuse what they synced while nothing moved; anything that moves a collider (its own
// transform, a parent's, a re-parent, a scale) or gives it a body must still be seen by the
// next query, and endless rays must still reach colliders that moved farther away.
TEST_F(Physics2DTest, QueriesSeeEveryMoveSinceTheLastOne) {
  GameObject* room = GameObject::Create("Room");
  GameObject* shelf = GameObject::Create("Shelf", room->transform());
  GameObject* cup = GameObject::Create("Cup", shelf->transform());
  auto* box = cup->AddComponent<BoxCollider2D>();
  box->SetSize({1, 1});
  auto hitAt = [](Vector2 p) { return Physics2D::OverlapPoint(p) != nullptr; };
  auto endlessDown = [](Vector2 from) { return Physics2D::Raycast(from, {0, -1}).collider; };
  ASSERT_TRUE(hitAt({0, 0}));
  room->transform()->SetPosition({10, 0, 0});  // a grandparent moves
  EXPECT_FALSE(hitAt({0, 0}));
  EXPECT_TRUE(hitAt({10, 0}));
  shelf->transform()->SetLocalScale({4, 1, 1});  // a parent's scale widens the box
  EXPECT_TRUE(hitAt({11.5f, 0}));
  cup->transform()->SetParent(nullptr, false);  // out of the room, local values kept
  EXPECT_TRUE(hitAt({0, 0}));
  EXPECT_FALSE(hitAt({10, 0}));
  cup->transform()->SetPosition({0, -500, 0});  // far below: an endless ray still gets there
  EXPECT_EQ(endlessDown({0, 0}), box);
  cup->transform()->SetPosition({0, -5000, 0});
  EXPECT_EQ(endlessDown({0, 0}), box);
  // A body arriving after the collider was synced carries it from then on.
  auto* body = cup->AddComponent<Rigidbody2D>();
  body->SetBodyType(RigidbodyType2D::Kinematic);
  EXPECT_EQ(box->attachedRigidbody(), body);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, -1}).rigidbody, body);
  Object::DestroyImmediate(body);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_EQ(endlessDown({0, 0}), box);
}

}  // namespace

TEST_F(Physics2DTest, RayStartingInsideHitsAtTheOrigin) {
  auto* box = Make<BoxCollider2D>("Box", {0, 0});
  box->SetSize({2, 2});
  Make<CircleCollider2D>("Circle", {10, 0});
  auto* poly = Make<PolygonCollider2D>("L", {20, 0});
  // Concave: split into triangles inside, still one collider.
  poly->SetPath(0, {{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}});
  Make<EdgeCollider2D>("Edge", {30, 0});

  struct Case {
    Vector2 origin, dir;
    float distance;
    const char* expect;  // nullptr: no hit
    float hitDistance;
    Vector2 point;
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, {1, 0}, Mathf::Infinity, "Box", 0, {0.5f, 0.5f}},     // inside: distance 0
      {{-5, 0}, {1, 0}, Mathf::Infinity, "Box", 4, {-1, 0}},
      {{-5, 0}, {1, 0}, 3.9f, nullptr, 0, {}},                             // too short
      {{-5, 0}, {-1, 0}, Mathf::Infinity, nullptr, 0, {}},                 // pointing away
      {{10.2f, 0}, {0, -1}, Mathf::Infinity, "Circle", 0, {10.2f, 0}},
      {{10, 5}, {0, -1}, 100, "Circle", 4.5f, {10, 0.5f}},
      {{20.5f, 0.5f}, {0, -1}, Mathf::Infinity, "L", 0.5f, {20.5f, 0}},     // in the notch: hits below
      {{19.5f, 0.5f}, {0, -1}, Mathf::Infinity, "L", 0, {19.5f, 0.5f}},
      {{30, -0.5f}, {0, -1}, Mathf::Infinity, nullptr, 0, {}},
      {{30, 1}, {0, -1}, Mathf::Infinity, "Edge", 1, {30, 0}},
  };
  for (const Case& c : cases) {
    RaycastHit2D hit = Physics2D::Raycast(c.origin, c.dir, c.distance);
    if (!c.expect) {
      EXPECT_FALSE(hit) << c.origin << " hit " << (hit ? hit.collider->name() : "");
      continue;
    }
    ASSERT_TRUE(hit) << c.origin;
    EXPECT_EQ(hit.collider->name(), c.expect) << c.origin;
    EXPECT_NEAR(hit.distance, c.hitDistance, 1e-3) << c.origin;
    EXPECT_NEAR(hit.point.x, c.point.x, 1e-3) << c.origin;
    EXPECT_NEAR(hit.point.y, c.point.y, 1e-3) << c.origin;
    if (c.hitDistance == 0) {
      EXPECT_EQ(hit.fraction, 0.0f);
      EXPECT_EQ(hit.normal, -c.dir);
    }
  }
  EXPECT_EQ(box->gameObject()->transform(), Physics2D::Raycast({0, 0}, {1, 0}).transform);
}

TEST_F(Physics2DTest, RaycastAllOneHitPerColliderNearestFirstAndFiltered) {
  auto* a = Make<BoxCollider2D>("A", {0, 0});
  Make<BoxCollider2D>("B", {3, 0});
  auto* c = Make<BoxCollider2D>("C", {6, 0});
  auto* d = Make<PolygonCollider2D>("D", {9, 0});
  d->SetPath(0, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0}, {0, 0}, {0, 0.5f}, {-0.5f, 0.5f}});
  auto names = [](const std::vector<RaycastHit2D>& hits) {
    std::string s;
    for (const auto& h : hits) s += h.collider->name();
    return s;
  };
  EXPECT_EQ(names(Physics2D::RaycastAll({0, -0.25f}, {1, 0})), "ABCD");  // A contains the origin
  c->gameObject()->SetLayer(Physics2D::IgnoreRaycastLayer);
  a->SetEnabled(false);
  EXPECT_EQ(names(Physics2D::RaycastAll({0, -0.25f}, {1, 0})), "BD");
  EXPECT_EQ(names(Physics2D::RaycastAll({0, -0.25f}, {1, 0}, 20, 1 << Physics2D::IgnoreRaycastLayer)), "C");
  // A body that is not simulated leaves the queries with its colliders.
  auto* rb = d->gameObject()->AddComponent<Rigidbody2D>();
  rb->SetSimulated(false);
  EXPECT_EQ(names(Physics2D::RaycastAll({0, -0.25f}, {1, 0})), "B");
  // Moving a transform moves its collider for the next query.
  a->SetEnabled(true);
  a->transform()->SetPosition({50, 0, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({50.2f, 0.2f}), a);
  EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}), nullptr);
}

TEST_F(Physics2DTest, FallingBodyLandsOnEdgeWithNoticesAfterTheStep) {
  std::vector<std::string> log;
  auto* ground = Make<EdgeCollider2D>("Ground", {0, 0});
  ground->SetPoints({{-10, 0}, {10, 0}});
  ground->gameObject()->AddComponent<Recorder>()->log = &log;
  auto* hoop = Make<BoxCollider2D>("Hoop", {0, 3});
  hoop->SetIsTrigger(true);
  hoop->gameObject()->AddComponent<Recorder>()->log = &log;

  auto* ball = Make<CircleCollider2D>("Ball", {0, 6});
  ball->SetRadius(0.25f);
  auto* rb = ball->gameObject()->AddComponent<Rigidbody2D>();
  auto* rec = ball->gameObject()->AddComponent<Recorder>();
  rec->log = &log;
  rec->SetEnabled(false);  // notices reach disabled behaviours too

  Run(120);
  EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.02f);
  EXPECT_NEAR(rb->velocity().y, 0, 0.05f);
  EXPECT_EQ(ball->transform()->position().z, 0.0f);
  const std::vector<std::string> expected = {
      "Hoop trigger-enter Ball", "Ball trigger-enter Hoop", "Hoop trigger-exit Ball",
      "Ball trigger-exit Hoop",  "Ground collision-enter Ball", "Ball collision-enter Ground"};
  EXPECT_EQ(log, expected);
}

TEST_F(Physics2DTest, ImpulseVelocityAndSimulatedSwitch) {
  Physics2D::SetGravity({0, 0});
  auto* ball = Make<CircleCollider2D>("Ball", {0, 0});
  auto* rb = ball->gameObject()->AddComponent<Rigidbody2D>();
  ball->SetRadius(3);  // mass stays 1 whatever the size
  rb->SetSimulated(false);
  Run(1);
  rb->SetSimulated(true);
  rb->AddForce({13 * 0.3f, 13}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().x, 3.9f, 1e-4);
  EXPECT_NEAR(rb->velocity().y, 13.0f, 1e-4);
  Run(60);
  EXPECT_NEAR(ball->transform()->position().y, 13.0f, 0.05f);
  // Teleport by the transform, then a stopped, unsimulated body stays put.
  ball->transform()->SetPosition({5, 5, -1});
  rb->SetSimulated(false);
  rb->SetVelocity({0, 0});
  Run(30);
  EXPECT_EQ(ball->transform()->position(), Vector3(5, 5, -1));
  // Kinematic bodies ignore gravity and impulses but follow their velocity.
  Physics2D::SetGravity({0, -9.81f});
  rb->SetSimulated(true);
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  rb->SetVelocity({1, 0});
  rb->AddForce({0, 100}, ForceMode2D::Impulse);
  Run(60);
  EXPECT_NEAR(ball->transform()->position().x, 6, 0.02f);
  EXPECT_NEAR(ball->transform()->position().y, 5, 0.02f);
}

TEST_F(Physics2DTest, ChangesBetweenStepsAreSafe) {
  std::vector<std::string> log;
  auto* ground = Make<BoxCollider2D>("Ground", {0, -0.5f});
  ground->SetSize({20, 1});
  std::vector<Rigidbody2D*> balls;
  for (int i = 0; i < 3; ++i) {
    auto* c = Make<CircleCollider2D>("Ball", {float(i) * 2, 1});
    balls.push_back(c->gameObject()->AddComponent<Rigidbody2D>());
    auto* r = c->gameObject()->AddComponent<Recorder>();
    r->log = &log;
    r->destroySelfOnCollision = i == 0;  // destroyed from inside its own notice
  }
  Run(60);
  FrameLoop::RunFrames(1);  // frees what Destroy marked
  EXPECT_EQ(std::count(log.begin(), log.end(), "Ball collision-enter Ground"), 3);
  // Destroying the ground under resting bodies, disabling and re-enabling a collider.
  Object::DestroyImmediate(ground->gameObject());
  balls[1]->GetComponent<CircleCollider2D>()->SetEnabled(false);
  Run(10);
  EXPECT_LT(balls[1]->transform()->position().y, 0.4f);
  balls[1]->GetComponent<CircleCollider2D>()->SetEnabled(true);
  balls[2]->gameObject()->SetActive(false);
  Run(10);
  EXPECT_EQ(Physics2D::OverlapPoint(balls[2]->transform()->position()), nullptr);
  GameObject* second = balls[1]->gameObject();
  Object::DestroyImmediate(balls[1]);
  Vector3 rest = second->transform()->position();
  Run(10);  // the collider goes on as a static one
  EXPECT_EQ(second->transform()->position(), rest);
  EXPECT_EQ(Physics2D::OverlapPoint(rest), second->GetComponent<CircleCollider2D>());
}

TEST_F(Physics2DTest, ColliderGeometryQueries) {
  auto* box = Make<BoxCollider2D>("Box", {1, 2}, {2, 1, 1});
  box->SetOffset({0.5f, 0});
  Bounds b = box->bounds();  // size 1x1 scaled by (2, 1), offset scaled too
  EXPECT_NEAR(b.min().x, 1, 1e-5);
  EXPECT_NEAR(b.max().x, 3, 1e-5);
  EXPECT_NEAR(b.min().y, 1.5f, 1e-5);
  EXPECT_NEAR(b.max().y, 2.5f, 1e-5);
  EXPECT_TRUE(box->OverlapPoint({2.9f, 2.4f}));
  EXPECT_FALSE(box->OverlapPoint({0.9f, 2}));

  auto* edge = Make<EdgeCollider2D>("Edge", {0, 0});
  edge->SetPoints({{0, 0}, {4, 0}, {4, 4}});
  EXPECT_EQ(edge->ClosestPoint({2, -3}), Vector2(2, 0));
  EXPECT_EQ(edge->ClosestPoint({6, 2}), Vector2(4, 2));
  EXPECT_EQ(edge->ClosestPoint({-1, -1}), Vector2(0, 0));
  EXPECT_FALSE(edge->OverlapPoint({2, 0}));
  edge->transform()->SetEulerAngles({0, 0, 90});
  EXPECT_NEAR(edge->ClosestPoint({1, 2}).x, 0, 1e-4);  // the first leg now runs up the y axis
  EXPECT_NEAR(edge->ClosestPoint({1, 2}).y, 2, 1e-4);
  EXPECT_NEAR(edge->ClosestPoint({-3, 2}).y, 4, 1e-4);  // nearer to the second leg

  auto* circle = Make<CircleCollider2D>("Circle", {10, 0}, {1, 3, 1});
  EXPECT_NEAR(circle->bounds().size().x, 3, 1e-5);  // radius 0.5 scaled by the larger axis
  EXPECT_EQ(circle->ClosestPoint({10.2f, 0}), Vector2(10.2f, 0));
  EXPECT_NEAR(circle->ClosestPoint({20, 0}).x, 11.5f, 1e-5);

  // Degenerate shapes make no fixture and hit nothing, without tripping Box2D.
  auto* dot = Make<PolygonCollider2D>("Dot", {40, 0});
  dot->SetPath(0, {{0, 0}, {0, 0}, {1e-5f, 0}});
  auto* single = Make<EdgeCollider2D>("Single", {40, 0});
  single->SetPoints({{0, 0}});
  auto* zero = Make<BoxCollider2D>("Zero", {40, 0}, {0, 1, 1});
  (void)zero;
  EXPECT_FALSE(Physics2D::Raycast({40, 5}, {0, -1}));
}

TEST_F(Physics2DTest, FrameLoopStepsWithGameTime) {
  Physics2D::SetAutoSimulation(true);
  Physics2D::InstallFrameHook();
  auto* ball = Make<CircleCollider2D>("Ball", {0, 10});
  ball->gameObject()->AddComponent<Rigidbody2D>();
  FrameLoop::RunFrames(60);
  // About half of g t^2 after one second of fixed steps.
  EXPECT_NEAR(ball->transform()->position().y, 10 - 0.5f * 9.81f, 0.15f);
}

TEST_F(Physics2DTest, InstantiateCopiesAuthoredFieldsAndGetsItsOwnBody) {
  auto* ball = Make<CircleCollider2D>("Ball", {0, 5});
  ball->SetRadius(0.75f);
  ball->SetIsTrigger(true);
  ball->SetOffset({0.1f, 0.2f});
  auto* rb = ball->gameObject()->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(2);
  rb->SetMass(3);
  auto* edge = ball->gameObject()->AddComponent<EdgeCollider2D>();
  edge->SetPoints({{0, 0}, {1, 1}, {2, 0}});

  GameObject* copy = Object::Instantiate(ball->gameObject());
  auto* c2 = copy->GetComponent<CircleCollider2D>();
  auto* rb2 = copy->GetComponent<Rigidbody2D>();
  ASSERT_TRUE(c2 && rb2);
  EXPECT_EQ(c2->radius(), 0.75f);
  EXPECT_TRUE(c2->isTrigger());
  EXPECT_EQ(c2->offset(), Vector2(0.1f, 0.2f));
  EXPECT_EQ(rb2->gravityScale(), 2.0f);
  EXPECT_EQ(rb2->mass(), 3.0f);
  EXPECT_EQ(copy->GetComponent<EdgeCollider2D>()->points(), edge->points());

  rb->SetGravityScale(0);
  Run(30);
  EXPECT_NEAR(ball->transform()->position().y, 5, 1e-4);
  EXPECT_LT(copy->transform()->position().y, 4.5f);  // twice the gravity, its own body
}
