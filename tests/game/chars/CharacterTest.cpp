/*
 * Checks how a character reacts to things brought near it and to fingers: eating, drinking,
 * raising arms, dressing, being dragged and being parked in the drawer. Most decisions are
 * distance limits, so the cases sit just inside and exactly on each limit. Touch tests build one
 * info and pass it through TouchDown_Check, TouchMove_Check and TouchUp_Check in that order, as
 * the character's state carries over between them. Sounds, effects and drawer calls are read from
 * the services object, which also supplies the drawer hit and the coin toss.
 */
#include "Scripts/Manager/VTouch.h"
#include "engine/render/Camera.h"
#include "game/chars/CharsFixture.h"

namespace chars_test {
namespace {

using Rindle::Manager::VTouch;
using Rindle::Manager::VTouchInfo;
using Rindle::Model::FoodType;

class CharacterTest : public CharsFixture {
 protected:
  void SetUp() override {
    CharsFixture::SetUp();
    kid = Ready(MakeCharacter());
    kid->data->canDrag = true;
  }
  static float Z(engine::Transform* t) {
    float z = t->eulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  // Makes a touch that began on this character: checkTf is its own transform, which
  // TouchDown_Check requires. The caller keeps the info so that the same touch can be moved and
  // released later.
  std::shared_ptr<VTouchInfo> Touch(engine::Vector2 screen, bool overUI = false) {
    auto info = std::make_shared<VTouchInfo>(0);
    info->touch = std::make_shared<VTouch>();
    info->touch->position = {screen.x, screen.y, 0};
    info->isClickUI = overUI;
    info->checkTf = engine::Ref<engine::Transform>(kid->transform());
    return info;
  }
  CharacterComponent* kid = nullptr;
};

TEST_F(CharacterTest, EatingNeedsAHumanFoodAtTheMouth) {
  // The mouth is the head's position, (0, 2).
  struct Case { const char* what; FoodType type; engine::Vector3 pos; bool eaten; };
  // The limit is strict: 0.74 from the mouth is eaten and 0.75 is not. Distance is measured in x
  // and y only, so the last food counts as 0.5 away despite its z of -4.
  const Case cases[] = {
      {"food 0.74 away", FoodType::food, {0.74f, 2, 0}, true},
      {"food 0.75 away", FoodType::food, {0.75f, 2, 0}, false},
      {"food only for people", FoodType::foodOnlyHuman, {0, 2, 0}, true},
      {"animal feed", FoodType::feed, {0, 2, 0}, false},
      {"not food", FoodType::None, {0, 2, 0}, false},
      {"depth does not count", FoodType::food, {0, 2.5f, -4}, true},
  };
  for (const auto& k : cases) {
    // The service logs collect across cases, so they are emptied for the counts below to belong to
    // this food alone.
    services->sounds.clear();
    services->disposed.clear();
    auto* food = MakeObject<Rindle::Component::CommonFood>(std::string("f_") + k.what, ComponentType::Food, k.pos);
    food->data->foodType = k.type;
    EXPECT_EQ(kid->Eat(food), k.eaten) << k.what;
    EXPECT_EQ(food->data->use, !k.eaten) << k.what;
    EXPECT_EQ(services->disposed.size(), k.eaten ? 1u : 0u) << k.what;
    if (k.eaten) {
      EXPECT_EQ(services->sounds, std::vector<std::string>{"eat"}) << k.what;
      EXPECT_EQ(kid->Animator()->CurrentInfo().animationName, "chi") << k.what;
      EXPECT_EQ(kid->Animator()->CurrentInfo().playTimes, 1) << k.what;
    }
  }
}

TEST_F(CharacterTest, DrinkingMovesTheCupToTheFreerHand) {
  using Rindle::Component::CupComponent;
  // Exactly 1.0 from the mouth is too far and leaves the cup full; the second cup at 0.99 is
  // drunk.
  auto* far = MakeObject<CupComponent>("farcup", ComponentType::Cup, {1.0f, 2, 0});
  far->isFull = true;
  EXPECT_FALSE(kid->Drink(far));
  EXPECT_TRUE(far->isFull);

  // Right hand holds something: the cup goes to the left one.
  TestObject* held = MakeObject("held", ComponentType::Book, {1, 0, 0});
  kid->RightHand()->ComeIn(held);
  auto* cup = MakeObject<CupComponent>("cup", ComponentType::Cup, {0.99f, 2, 0});
  cup->isFull = true;
  ASSERT_TRUE(kid->Drink(cup));
  EXPECT_FALSE(cup->isFull);
  // Comparing whole lists also shows that the refused cup caused no effect and no sound.
  EXPECT_EQ(services->effects, std::vector<std::string>{"东西销毁生成特效"});
  EXPECT_EQ(services->sounds, std::vector<std::string>{"drink"});
  EXPECT_NEAR(cup->transform()->position().x, kid->LeftHand()->transform()->position().x, 1e-5);

  // Both empty: either hand, as the coin falls.
  kid->RightHand()->ComeOut("held");
  for (int half : {0, 1}) {
    // With both hands empty, half stands in for the coin toss: 0 picks the left hand and 1 the
    // right.
    services->half = half;
    EXPECT_EQ(kid->GetFreeHand(), half == 0 ? kid->LeftHand() : kid->RightHand());
  }
}

TEST_F(CharacterTest, ArmsRiseForObjectsTheHandsWouldTake) {
  struct Case { const char* what; ComponentType kind; engine::Vector3 pos; float left, right; };
  const Case cases[] = {
      {"beside the left hand", ComponentType::Food, {-1.3f, 0, 0}, -60, 0},
      {"beside the right hand", ComponentType::Food, {1.3f, 0, 0}, 0, 60},
      {"between, out of reach of both", ComponentType::Food, {0, 0.5f, 0}, 0, 0},
      {"a kind no hand takes", ComponentType::Human, {-1.3f, 0, 0}, 0, 0},
  };
  // The arms are not reset between cases, so each call must also lower an arm the previous object
  // raised: the second case brings the left arm from -60 back to 0.
  for (const auto& k : cases) {
    TestObject* o = MakeObject(std::string("r_") + k.what, k.kind, k.pos);
    kid->RaiseHand(o);
    Run(30);
    EXPECT_NEAR(Z(kid->LeftArmTf.get()), k.left, 0.5f) << k.what;
    EXPECT_NEAR(Z(kid->RightArmTf.get()), k.right, 0.5f) << k.what;
  }
  // Beyond 2.0 of the body nothing changes, even what was raised.
  kid->RaiseHand(MakeObject("near", ComponentType::Food, {-1.3f, 0, 0}));
  Run(30);
  // An object exactly 2.0 away is ignored altogether, so the left arm keeps the -60 from the
  // nearer food instead of dropping.
  kid->RaiseHand(MakeObject("away", ComponentType::Food, {-2.0f, 0, 0}));
  Run(30);
  EXPECT_NEAR(Z(kid->LeftArmTf.get()), -60, 0.5f);
}

TEST_F(CharacterTest, ReleasedOverTheDrawerParksAndPullingUpTakesItOut) {
  auto info = Touch({500, 100});
  kid->TouchDown_Check(info.get());
  EXPECT_EQ(info->behaviour.get(), kid);
  EXPECT_EQ(kid->SortingOrder(), 50);
  EXPECT_EQ(kid->Animator()->CurrentInfo().animationName, "xiao");
  // The drawer hit is switched on only for the release, so the character parks on touch up and not
  // while it is being picked up.
  services->drawerHit = true;
  kid->TouchUp_Check(info.get());
  EXPECT_EQ(services->drawerAdds, 1);
  EXPECT_TRUE(kid->data->onScroll);
  EXPECT_EQ(kid->Animator()->CurrentInfo().animationName, "moren");

  // A touch over the interface that starts on the parked character still picks it.
  auto again = Touch({500, 100}, true);
  kid->TouchDown_Check(again.get());
  EXPECT_TRUE(kid->onScroll);
  // The height is measured from where this touch began, y = 100: 179 is 79 units up and 180 is 80,
  // the first distance that takes the character out.
  again->touch->position = {500, 179, 0};
  kid->TouchMove_Check(again.get());
  EXPECT_TRUE(kid->data->onScroll) << "79 units up stays in the drawer";
  EXPECT_EQ(services->drawerRemoves, 0);
  again->touch->position = {500, 180, 0};
  kid->TouchMove_Check(again.get());
  EXPECT_FALSE(kid->data->onScroll) << "80 units up leaves the drawer";
  EXPECT_EQ(services->drawerRemoves, 1);
  EXPECT_EQ(services->sounds.back(), "Kid") << "it says its name";
}

TEST_F(CharacterTest, TouchOverTheInterfaceDoesNotPickUpAStandingCharacter) {
  auto info = Touch({500, 500}, true);
  const int order = kid->SortingOrder();
  kid->TouchDown_Check(info.get());
  EXPECT_EQ(kid->SortingOrder(), order);
  EXPECT_NE(kid->Animator()->CurrentInfo().animationName, "xiao");
  // Another object's touch is not this character's business.
  auto other = Touch({500, 500});
  // Even a touch on the character's own arm is refused, because checkTf must be the character's
  // root transform.
  other->checkTf = engine::Ref<engine::Transform>(kid->LeftArmTf.get());
  kid->TouchDown_Check(other.get());
  EXPECT_EQ(other->behaviour.get(), nullptr);
}

TEST_F(CharacterTest, DraggingSwingsTheLimbs) {
  auto info = Touch({500, 500});
  kid->TouchDown_Check(info.get());
  // A delta of 5 reaches the animator as 5 * 4 = 20 degrees on the left side, so the drag is
  // passed on by the character's move handler.
  info->touch->deltaPosition = {5, 0};
  kid->TouchMove_Check(info.get());
  EXPECT_FLOAT_EQ(kid->Animator()->leftangles, -20);
  EXPECT_TRUE(info->touch);
}

TEST_F(CharacterTest, OutfitDressesThePartsAtItsTablePlaces) {
  auto* outfit = MakeObject<Rindle::Component::ClothesComponent>("suit1", ComponentType::Cloths, {0, 0, 0});
  outfit->data->name = "suit";
  for (int i = 0; i < 7; ++i) outfit->sprites.push_back(engine::Sprite::CreatePlaceholder("part" + std::to_string(i), {10, 10}));
  kid->ChangeClothes(outfit);
  ASSERT_EQ(kid->cloths.size(), 5u);
  // An outfit has seven sprites but the body has five parts, which use sprites 2 to 6; the first
  // two are not placed on them.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(kid->cloths[i]->sprite(), outfit->sprites[i + 2]) << i;
  EXPECT_EQ(kid->Clothes(), outfit);
  EXPECT_EQ(kid->data->clothId, "suit1");
  EXPECT_EQ(services->sounds.back(), "换装后");
}

TEST_F(CharacterTest, AccessoryMustBeNearItsAttachPoint) {
  // The glasses point is at (0, 2.1).
  struct Case { const char* what; int type; engine::Vector3 pos; bool ok; };
  // The limit is strict here as well: 0.49 from the point is accepted and 0.5 is not. A type
  // without an attach point is refused at any position.
  const Case cases[] = {
      {"glasses 0.49 away", 1, {0.49f, 2.1f, 0}, true},
      {"glasses 0.5 away", 1, {0.5f, 2.1f, 0}, false},
      {"a type without a point on this character", 100, {0, 0, 0}, false},
  };
  for (const auto& k : cases) {
    TestAccessory* a = MakeAccessory(std::string("a_") + k.what, static_cast<Rindle::Component::AccessoryType>(k.type), k.pos);
    EXPECT_EQ(kid->CanChangeAccessory(a), k.ok) << k.what;
  }
}

TEST_F(CharacterTest, HairAndSkinAreNotSupported) {
  // Both calls must throw, so a version that quietly did nothing would fail this test.
  EXPECT_THROW(kid->ChangeHair(1), std::logic_error);
  EXPECT_THROW(kid->ChangeSkin(1), std::logic_error);
}

}  // namespace
}  // namespace chars_test
