/*
 * Exercises two containers on the shared ContainersTest fixture: one hides the outfit it takes and
 * shows its spread picture, the other fastens a brush and gives it the shape of a colour. The
 * tests build objects, run frames, put pictures in by hand, and then call ComeIn directly, so the
 * pictures must be set after those frames and before the call. Bucket results also arrive through
 * a global event, caught by a handler that is bound for the length of one test.
 */
#include <any>

#include "Scripts/Component/ChangeShapeComponent.h"
#include "Scripts/Component/ClothesComponent.h"
#include "Scripts/Component/Container/HangerContainer.h"
#include "Scripts/Component/Container/PaintBucketContainer.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Manager/VTouch.h"
#include "engine/core/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "game/containers/ContainersFixture.h"

namespace containers_test {
namespace {

using Rindle::Component::ChangeShapeComponent;
using Rindle::Component::ClothesComponent;
using Rindle::Component::Container::HangerContainer;
using Rindle::Component::Container::PaintBucketContainer;

// A missing picture fails the test but does not stop it: the null pointer is still returned to the
// caller.
std::shared_ptr<engine::Sprite> Picture(const std::string& path) {
  auto s = engine::Resources::Load<engine::Sprite>(path);
  EXPECT_TRUE(s) << path;
  return s;
}

// The hanger: range x -1..1, y -1.5..1.5, its picture of the hung outfit on "Show".
class HangerTest : public ContainersTest {
 protected:
  HangerContainer* Hanger() {
    auto* h = Box<HangerContainer>("hanger", {0, 0, 0}, {2, 3});
    auto* show = engine::GameObject::Create("Show");
    // Nothing here assigns showSpr, which Show() reads, so the hanger has to find this child and
    // its renderer itself.
    show->transform()->SetParent(h->transform(), false);
    show->AddComponent<engine::SpriteRenderer>();
    return h;
  }
  ClothesComponent* Outfit(const std::string& id, engine::Vector3 at) {
    auto* o = Object<ClothesComponent>(id, at, {1, 1}, ComponentType::Cloths);
    o->gameObject()->AddComponent<engine::SpriteRenderer>();
    return o;
  }
  // What an outfit shows lying and spread out.
  void Dress(ClothesComponent* o) {
    // The order counts: the hanger is expected to show index 1, not index 0.
    o->sprites = {Picture("Atlas/RoomObjects/ClassRoom/Uniform"), Picture("Atlas/RoomObjects/ClassRoom/Hanger")};
    o->loadedState = Rindle::Component::Loaded::Completed;
  }
  static engine::SpriteRenderer* Show(HangerContainer* h) { return h->showSpr.get(); }
};

TEST_F(HangerTest, AnOutfitHangsAndANewOnePushesItOff) {
  Floor(-10);
  auto* hanger = Hanger();
  auto* first = Outfit("first", {0.3f, 0, 0});
  auto* second = Outfit("second", {-0.3f, 0, 0});
  Run(2);
  Dress(first);
  Dress(second);
  // Dress ran after the frames, so its pictures and Completed state are the last ones written
  // before the hanger looks at them.
  ASSERT_TRUE(hanger->CanComeIn(first));
  hanger->ComeIn(first);
  EXPECT_FALSE(first->gameObject()->activeSelf()) << "the outfit itself is hidden";
  EXPECT_EQ(Show(hanger)->sprite(), first->sprites[1]) << "shown spread out on the hanger";
  EXPECT_EQ(first->parent(), hanger);
  EXPECT_TRUE(hanger->Items().ContainsKey("first"));
  EXPECT_EQ(services->effects.back(), "换装特效@" + std::to_string(Rindle::Component::ObjectServices::TemplateOrder));

  // The first outfit still hangs here, so this one call must both release it and take the second.
  hanger->ComeIn(second);
  EXPECT_EQ(hanger->curClothes.get(), second);
  EXPECT_TRUE(first->gameObject()->activeSelf()) << "the first is shown again";
  EXPECT_NE(first->parent(), hanger) << "and dropped by the ordinary rule";
  EXPECT_FALSE(hanger->Items().ContainsKey("first"));
  // Either answer passes: the hanger is on record as this outfit's last container, or it refuses
  // the outfit for now.
  EXPECT_TRUE(hanger->IsLastContainer(first) || !hanger->CanComeIn(first));
}

TEST_F(HangerTest, AnOutfitStillLoadingHangsWhenItsPicturesAreIn) {
  auto* hanger = Hanger();
  auto* outfit = Outfit("outfit", {0, 0, 0});
  Run(2);
  outfit->loadedState = Rindle::Component::Loaded::Loading;
  hanger->ComeIn(outfit);
  EXPECT_FALSE(hanger->curClothes);
  Dress(outfit);
  // Pictures and state are set before the event, so a hanger woken by it finds sprites[1] in
  // place.
  outfit->loadedCompleted.Invoke();
  EXPECT_EQ(hanger->curClothes.get(), outfit);
}

TEST_F(HangerTest, TouchingTheHangerHandsItsOutfitToTheFinger) {
  auto* hanger = Hanger();
  auto* outfit = Outfit("outfit", {0, 0, 0});
  Run(2);
  Dress(outfit);
  Rindle::Manager::VTouchInfo empty(0);
  // Points the touch at the hanger, as if the finger had landed on it.
  empty.checkTf = engine::Ref<engine::Transform>(hanger->transform());
  Rindle::Component::DragDrop::TouchDown_Check(*hanger, &empty);
  EXPECT_FALSE(empty.behaviour) << "an empty hanger does nothing";

  hanger->ComeIn(outfit);
  Rindle::Manager::VTouchInfo info(0);
  info.checkTf = engine::Ref<engine::Transform>(hanger->transform());
  Rindle::Component::DragDrop::TouchDown_Check(*hanger, &info);
  // Both fields must move from the hanger to the outfit, or the rest of the drag would act on the
  // hanger.
  EXPECT_EQ(info.behaviour.get(), outfit);
  EXPECT_EQ(info.checkTf.get(), outfit->transform());
  EXPECT_TRUE(outfit->gameObject()->activeSelf());
  EXPECT_EQ(outfit->SortingOrder(), 50) << "picked up";
  EXPECT_FALSE(hanger->curClothes);
  EXPECT_EQ(Show(hanger)->sprite(), nullptr);
  EXPECT_FALSE(hanger->Items().ContainsKey("outfit"));
}

// The bucket: range x -0.5..0.5, y -0.5..0.5; a brush of five shapes.
class BucketTest : public ContainersTest {
 protected:
  void SetUp() override {
    ContainersTest::SetUp();
    Rindle::Core::GlobalEventSystem::Bind(kEvent, handler);
  }
  void TearDown() override {
    // The handler captures this fixture while the event system is reached statically, so it must
    // be unbound before the fixture dies.
    Rindle::Core::GlobalEventSystem::UnBind(kEvent, handler);
    ContainersTest::TearDown();
  }
  PaintBucketContainer* Bucket(std::vector<engine::Color> colors, int index) {
    auto* b = Box<PaintBucketContainer>("bucket", {0, 0, 0}, {1, 1});
    b->colors = std::move(colors);
    // The index is stored unchecked, which lets a test pass 5 or -1 for two colours.
    b->colorIndex = index;
    auto* point = engine::GameObject::Create("point");
    point->transform()->SetParent(b->transform(), false);
    // A brush that comes in is expected to sit at exactly this local position.
    point->transform()->SetLocalPosition({0.1f, 0.4f, 0});
    return b;
  }
  ChangeShapeComponent* Brush() {
    auto* brush = Object<ChangeShapeComponent>("brush", {0, 0.2f, 0}, {0.2f, 0.6f}, ComponentType::Default);
    brush->data->name = "美术室涂色刷子";
    brush->gameObject()->AddComponent<engine::SpriteRenderer>();
    return brush;
  }
  void Shapes(ChangeShapeComponent* brush) {
    // Position in the list is the shape number: Brush is 0, Brush_1 to Brush_4 are 1 to 4.
    brush->sprites.clear();
    for (int i = 0; i < 5; ++i)
      brush->sprites.push_back(Picture(i == 0 ? "Atlas/RoomObjects/ArtClassRoom/Brush"
                                              : "Atlas/RoomObjects/ArtClassRoom/Brush_" + std::to_string(i)));
  }
  // Finds the shape number by comparing picture pointers; -1 means the brush shows none of its
  // five.
  int Shape(ChangeShapeComponent* brush) {
    for (size_t i = 0; i < brush->sprites.size(); ++i)
      if (brush->Renderer()->sprite() == brush->sprites[i]) return static_cast<int>(i);
    return -1;
  }

  static constexpr const char* kEvent = "美术室绘板新涂色";
  int raised = 0;
  std::any payload;
  // Copies the parameters out, so the tests can read them after the event object is gone.
  Rindle::Core::EventObjectHandler handler{[this](Rindle::Core::BaseEvent& e) {
    ++raised;
    payload = e.parameters;
  }};
};

TEST_F(BucketTest, TheBrushTakesTheBucketsColour) {
  const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  auto* bucket = Bucket({red, blue}, 1);
  auto* brush = Brush();
  // It lies where the brush does, so a refusal cannot come from its position.
  auto* stone = Object("stone", {0, 0.2f, 0});
  Run(2);
  Shapes(brush);
  EXPECT_FALSE(bucket->CanComeIn(stone)) << "only the brush";
  ASSERT_TRUE(bucket->CanComeIn(brush));
  bucket->ComeIn(brush);
  EXPECT_EQ(brush->parent(), bucket);
  EXPECT_EQ(brush->transform()->localPosition(), (engine::Vector3{0.1f, 0.4f, 0}));
  EXPECT_EQ(Shape(brush), 1);
  EXPECT_EQ(PaintBucketContainer::curIndex, 1);
  ASSERT_EQ(raised, 1);
  // The pointer form gives null on a wrong type, so a bad payload stops the test here instead of
  // throwing below.
  ASSERT_TRUE(std::any_cast<engine::Color>(&payload));
  EXPECT_EQ(std::any_cast<engine::Color>(payload), blue);
  EXPECT_TRUE(bucket->Items().ContainsKey("brush"));
}

TEST_F(BucketTest, AColourNumberPastTheColoursPaintsAtRandom) {
  for (int index : {5, -1}) {
    // Gives the objects destroyed in the previous round a frame to go before their ids are used
    // again.
    Run(1);
    auto* bucket = Bucket({{1, 0, 0, 1}, {0, 0, 1, 1}}, index);
    auto* brush = Brush();
    Run(2);
    Shapes(brush);
    raised = 0;
    bucket->ComeIn(brush);
    // Two colours limit the random choice to shapes 0 and 1, although the brush has five.
    EXPECT_TRUE(Shape(brush) == 0 || Shape(brush) == 1) << index;
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(payload.has_value()) << "no colour: random colouring";
    engine::Object::Destroy(bucket->gameObject());
    engine::Object::Destroy(brush->gameObject());
    // Drops the old bucket from the room's list, so the next round starts with its own.
    room->containers.clear();
  }
}

}  // namespace
}  // namespace containers_test
