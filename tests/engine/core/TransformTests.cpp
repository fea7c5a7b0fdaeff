/*
 * Exercises the transform hierarchy through live game objects: parenting, euler angles, sibling
 * order, rect transforms and the stored world matrices. The tests follow one pattern: build a
 * small tree, change it through setters, then compare what the getters answer with numbers worked
 * out by hand or with a matrix composed from local values. Floats go through a helper with a
 * tolerance, since a pose passes through quaternions and matrix products before it is read back.
 * Expected positions depend on the order of the setter calls, because a parent's pose or size
 * decides what a child's local numbers mean.
 */
#include <functional>

#include "KernelFixture.h"

namespace engine::test {
namespace {

class TransformTest : public KernelTest {};

// The checks are non-fatal, so one call reports every component that is off, not just the first.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct Pose {
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

TEST_F(TransformTest, SetParentKeepsTheWorldPose) {
  // The table goes from easy to hard: an identity parent, a right-angle turn with an offset, a
  // tilt with uneven scale, and a turn about all three axes.
  const Pose parents[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {{5, -3, 2}, {0, 0, 90}, {1, 1, 1}},
      {{1, 2, 0}, {0, 0, 30}, {2, 0.5f, 1}},
      {{-4, 7, 1}, {10, 20, 30}, {1, 1, 1}},
  };
  for (const Pose& pp : parents) {
    SCOPED_TRACE(::testing::Message() << "parent at " << pp.position << " rotated " << pp.euler);
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetLocalPosition(pp.position);
    parent->transform()->SetLocalEulerAngles(pp.euler);
    parent->transform()->SetLocalScale(pp.scale);
    GameObject* child = GameObject::Create("C");
    Transform* t = child->transform();
    // The child's pose is set while it is still a root, so the values read back below are plain
    // world values to hold the later results against.
    t->SetPosition({3, 4, 5});
    t->SetEulerAngles({0, 0, 45});
    Vector3 worldPos = t->position();
    Quaternion worldRot = t->rotation();

    t->SetParent(parent->transform());
    EXPECT_EQ(t->parent(), parent->transform());
    ExpectNear(t->position(), worldPos);
    EXPECT_TRUE(t->rotation() == worldRot);
    // Scale is compared just for the first two parents. Under the third one the child sits at 15
    // degrees to axes scaled 2 and 0.5, which shears it, and a shear cannot be written as three
    // scale factors.
    if (pp.euler == Vector3(0, 0, 0) || pp.euler == Vector3(0, 0, 90)) {
      ExpectNear(t->lossyScale(), {1, 1, 1});
    }
    // Back to the root: the world pose still holds.
    t->SetParent(nullptr);
    EXPECT_EQ(t->parent(), nullptr);
    ExpectNear(t->position(), worldPos);
    // A root has no parent matrix above it, so its local position must equal its world position
    // again.
    ExpectNear(t->localPosition(), worldPos);
  }
}

TEST_F(TransformTest, SetParentWithoutWorldStaysKeepsLocalValues) {
  GameObject* parent = GameObject::Create("P");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("C");
  child->transform()->SetLocalPosition({1, 1, 0});
  // With false the local numbers stay and the world pose changes: 10 + 2 * 1 = 12 in x and 0 + 2 *
  // 1 = 2 in y.
  child->transform()->SetParent(parent->transform(), false);
  ExpectNear(child->transform()->localPosition(), {1, 1, 0});
  ExpectNear(child->transform()->position(), {12, 2, 0});
  // The point is the child's own world position, so in the child's space it is the origin.
  ExpectNear(child->transform()->InverseTransformPoint({12, 2, 0}), {0, 0, 0});
  ExpectNear(parent->transform()->TransformPoint({1, 1, 0}), {12, 2, 0});
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a->transform());
  // Both calls would close a loop, first B under itself, then A under its own child. A loop would
  // make any walk up the parent chain endless, so the links must stay as they were.
  b->transform()->SetParent(b->transform());
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(b->transform()->parent(), a->transform());
  EXPECT_TRUE(Logged("cannot be parented"));
}

TEST_F(TransformTest, EulerDegreesRoundTripAndChildOrder) {
  GameObject* go = GameObject::Create("A");
  // Angles read back in the range 0 to 360: -90 + 360 = 270, and below 450 - 360 = 90.
  go->transform()->SetLocalEulerAngles({0, 0, -90});
  ExpectNear(go->transform()->localEulerAngles(), {0, 0, 270});
  go->transform()->SetLocalEulerAngles({0, 0, 450});
  ExpectNear(go->transform()->localEulerAngles(), {0, 0, 90});
  // A quarter turn about z carries the x axis onto the y axis.
  ExpectNear(go->transform()->TransformDirection({1, 0, 0}), {0, 1, 0});
  // Rotate adds to the present turn: 90 + 15 = 105.
  go->transform()->Rotate({0, 0, 15});
  ExpectNear(go->transform()->localEulerAngles(), {0, 0, 105});

  GameObject* p = GameObject::Create("P");
  GameObject* c0 = GameObject::Create("c0", p->transform());
  GameObject* c1 = GameObject::Create("c1", p->transform());
  GameObject* c2 = GameObject::Create("c2", p->transform());
  EXPECT_EQ(p->transform()->childCount(), 3);
  // The order goes from c0, c1, c2 to c2, c0, c1, which puts c0 at index 1.
  c2->transform()->SetAsFirstSibling();
  EXPECT_EQ(p->transform()->GetChild(0), c2->transform());
  EXPECT_EQ(c0->transform()->GetSiblingIndex(), 1);
  // An index past the end is clamped to the last place, giving c0, c1, c2 again.
  c2->transform()->SetSiblingIndex(99);
  EXPECT_EQ(p->transform()->GetChild(2), c2->transform());
  // With three children, index 3 is one past the end and answers null.
  EXPECT_EQ(p->transform()->GetChild(3), nullptr);
  EXPECT_EQ(c1->transform()->root(), p->transform());
}

TEST_F(TransformTest, RectTransformAnchorsPivotAndParentSize) {
  GameObject* canvas = GameObject::CreateUI("Canvas");
  auto* crt = canvas->rectTransform();
  ASSERT_NE(crt, nullptr);
  crt->SetSizeDelta({1920, 1080});
  // The rect is measured from the pivot, which is in the middle here, so it starts at minus half
  // the size: -960 and -540.
  EXPECT_EQ(crt->rect(), Rect(-960, -540, 1920, 1080));

  GameObject* button = GameObject::CreateUI("Back", canvas->transform());
  auto* rt = button->rectTransform();
  // Top-left corner anchor, pivot at the button's own top-left.
  rt->SetAnchorMin({0, 1});
  rt->SetAnchorMax({0, 1});
  rt->SetPivot({0, 1});
  rt->SetSizeDelta({200, 100});
  rt->SetAnchoredPosition({20, -30});
  // The anchor is the canvas corner at (-960, 540) in canvas space, and the anchored position is
  // added to it: (-940, 510).
  ExpectNear(rt->localPosition(), {-960 + 20, 540 - 30, 0});
  // With the pivot at the top left, the button reaches 200 to the right and 100 down from its own
  // origin, hence the y start of -100.
  EXPECT_EQ(rt->rect(), Rect(0, -100, 200, 100));

  // The parent grows: the anchored position stays, the local position follows the corner.
  crt->SetSizeDelta({1000, 500});
  EXPECT_EQ(rt->anchoredPosition(), Vector2(20, -30));
  // The corner is now at (-500, 250), so the same anchored position lands at (-480, 220).
  ExpectNear(rt->localPosition(), {-500 + 20, 250 - 30, 0});

  // Stretched child: size follows the parent minus the offsets.
  GameObject* fill = GameObject::CreateUI("Fill", canvas->transform());
  auto* frt = fill->rectTransform();
  frt->SetAnchorMin({0, 0});
  frt->SetAnchorMax({1, 1});
  // With anchors on opposite corners, the size delta is added to the parent's size: 1000 - 20 =
  // 980 and 500 - 40 = 460.
  frt->SetSizeDelta({-20, -40});
  EXPECT_NEAR(frt->rect().width, 980, 1e-3);
  EXPECT_NEAR(frt->rect().height, 460, 1e-3);
  frt->SetOffsetMin({10, 10});
  EXPECT_EQ(frt->offsetMin(), Vector2(10, 10));

  // Setting the local position moves the anchored position with it.
  rt->SetLocalPosition({0, 0, 0});
  // The corner is at (-500, 250), so reaching the canvas centre takes an anchored position of
  // (500, -250).
  EXPECT_EQ(rt->anchoredPosition(), Vector2(500, -250));

  // Turning a plain object into a UI one keeps its place and children.
  GameObject* plain = GameObject::Create("Plain", canvas->transform());
  GameObject::Create("Kid", plain->transform());
  plain->transform()->SetLocalPosition({5, 6, 0});
  // The rect transform takes the place of the object's transform, so the child's parent link has
  // to point at the new one as well.
  auto* converted = plain->AddComponent<RectTransform>();
  EXPECT_EQ(plain->transform(), converted);
  ExpectNear(converted->localPosition(), {5, 6, 0});
  EXPECT_EQ(converted->childCount(), 1);
  EXPECT_EQ(converted->GetChild(0)->parent(), converted);
}

TEST_F(TransformTest, UiCopiesUnderACanvasKeepTheirAnchoredPlacement) {
  GameObject* canvas = GameObject::CreateUI("Canvas");
  canvas->rectTransform()->SetSizeDelta({1920, 1080});
  // The badge is made without a parent, so its top-right anchors have no canvas to refer to until
  // it is copied or moved under one.
  GameObject* original = GameObject::CreateUI("Badge");
  auto* ort = original->rectTransform();
  ort->SetAnchorMin({1, 1});
  ort->SetAnchorMax({1, 1});
  ort->SetAnchoredPosition({-50, -50});
  ort->SetSizeDelta({80, 80});

  GameObject* copy = Instantiate(original, canvas->transform());
  auto* crt = copy->rectTransform();
  ASSERT_NE(crt, nullptr);
  EXPECT_EQ(crt->anchoredPosition(), Vector2(-50, -50));
  EXPECT_EQ(crt->sizeDelta(), Vector2(80, 80));
  // The anchor resolves against the new parent: half of 1920 less 50 and half of 1080 less 50, so
  // (910, 490).
  ExpectNear(crt->localPosition(), {960 - 50, 540 - 50, 0});

  // Without keeping the world pose, re-parenting keeps the anchored placement too.
  original->transform()->SetParent(canvas->transform(), false);
  ExpectNear(ort->localPosition(), {910, 490, 0});
  // Keeping the world pose moves the anchored position instead.
  GameObject* free = GameObject::CreateUI("Free");
  free->rectTransform()->SetAnchoredPosition({10, 10});
  free->transform()->SetParent(canvas->transform(), true);
  ExpectNear(free->transform()->position(), {10, 10, 0});
  EXPECT_EQ(free->rectTransform()->anchoredPosition(), Vector2(10, 10));  // centre anchors: same numbers
}

// The world matrix and its inverse are kept between changes. After every kind of change
// anywhere above or at a transform, what it answers must equal the chain composed afresh, and
// its world stamp must move exactly when its pose may have.
TEST_F(TransformTest, CachedWorldMatricesFollowEveryChangeAboveThem) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a->transform());
  GameObject* c = GameObject::Create("C", b->transform());
  GameObject* other = GameObject::Create("Other");
  other->transform()->SetPosition({5, -2, 1});
  Transform *ta = a->transform(), *tb = b->transform(), *tc = c->transform();
  tb->SetLocalPosition({1, 2, 0});
  tc->SetLocalPosition({0.5f, 0, 3});
  // Composes the world matrix from local values alone, multiplying each ancestor on from the left
  // up to the root. It never asks for a world matrix, so a stale stored one cannot leak into the
  // expected value.
  auto fresh = [](const Transform* t) {
    Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    for (const Transform* p = t->parent(); p; p = p->parent())
      m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
  };
  // Reading both matrices also gives the transform a reason to store them, so the next change
  // meets a filled cache, which is the case under test.
  auto expectFresh = [&](const std::string& what) {
    Matrix4x4 want = fresh(tc), got = tc->localToWorldMatrix(), inv = tc->worldToLocalMatrix();
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) ASSERT_NEAR(got.at(r, k), want.at(r, k), 1e-4f) << what;
    // Sends a point out through the matrix and back through its inverse. Two products add up their
    // rounding errors, hence the wider tolerance.
    ExpectNear(inv.MultiplyPoint3x4(got.MultiplyPoint3x4({1, 2, 3})), {1, 2, 3}, 1e-3f);
    ExpectNear(tc->position(), want.MultiplyPoint3x4({0, 0, 0}));
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
    bool moves;  // the world pose of C may change
  };
  // The changes build on each other, so their order matters. B ends up under Other and C returns
  // under B, which leaves A outside C's chain; that is why moving A near the end must not touch
  // C's stamp. Moving an entry can turn its flag wrong.
  const std::vector<Change> changes = {
      {"grandparent moved", [&] { ta->SetPosition({3, 0, 0}); }, true},
      {"parent turned", [&] { tb->SetLocalEulerAngles({0, 0, 30}); }, true},
      {"parent scaled", [&] { tb->SetLocalScale({2, 0.5f, 1}); }, true},
      {"grandparent turned by quaternion", [&] { ta->SetLocalRotation(Quaternion::Euler(0, 0, -45)); }, true},
      {"itself moved in world", [&] { tc->SetPosition({-1, 1, 0}); }, true},
      {"parent given a new parent, world kept", [&] { tb->SetParent(other->transform(), true); }, true},
      {"reparented without keeping the world", [&] { tc->SetParent(ta, false); }, true},
      {"rotated relative to itself", [&] { tc->Rotate({0, 0, 15}); }, true},
      {"made a root", [&] { tc->SetParent(nullptr, true); }, true},
      {"put back under B", [&] { tc->SetParent(tb, true); }, true},
      {"an unrelated object moved", [&] { ta->SetPosition({7, 7, 7}); }, false},
      {"sibling order changed", [&] { GameObject::Create("D", tb); tc->SetAsLastSibling(); }, false},
      {"translated", [&] { tc->Translate({1, 0, 0}); }, true},
  };
  expectFresh("start");
  for (const Change& ch : changes) {
    // The stamp is taken right before the change, so a difference can come from this entry alone.
    const uint64_t before = tc->worldStamp();
    ch.apply();
    if (ch.moves)
      EXPECT_NE(tc->worldStamp(), before) << ch.what;
    else
      EXPECT_EQ(tc->worldStamp(), before) << ch.what;
    expectFresh(ch.what);
  }
  // A UI element that becomes a rect transform keeps its children's matrices right.
  GameObject* panel = GameObject::Create("Panel");
  GameObject* item = GameObject::Create("Item", panel->transform());
  item->transform()->SetLocalPosition({2, 0, 0});
  // Asking for the matrix before the panel moves makes the item answer once from the old pose.
  // Afterwards x must be 10 + 2 = 12, and the translation column must have grown by 10.
  Matrix4x4 before = item->transform()->localToWorldMatrix();
  panel->transform()->SetPosition({10, 0, 0});
  panel->AddComponent<RectTransform>();
  EXPECT_NEAR(item->transform()->position().x, 12, 1e-4f);
  EXPECT_NEAR(item->transform()->localToWorldMatrix().at(0, 3) - before.at(0, 3), 10, 1e-4f);
}

}  // namespace
}  // namespace engine::test
