/*
 * Loads the real Kid01 prefab instead of a test-built character and checks that the hands, head,
 * limbs, clothing renderers, attach points and animations that the character looks up are present.
 * A renamed or removed part in the prefab therefore fails here.
 */
#include "engine/core/Object.h"
#include "engine/render/RenderModule.h"
#include "game/chars/CharsFixture.h"

namespace chars_test {
namespace {

class CharacterTemplateTest : public CharsFixture {};

TEST_F(CharacterTemplateTest, ShippedTemplateHasEveryPartTheCharacterFinds) {
  // The render and animation types must be registered before the load, so that the prefab's
  // components of those types can be created.
  engine::RegisterRenderTypes(engine::Registry::Default());
  engine::RegisterAnimationTypes(engine::Registry::Default());
  auto prefab = engine::Resources::Load<engine::GameObject>("Prefabs/Character/Kid01");
  ASSERT_TRUE(prefab);
  engine::GameObject* go = engine::Object::Instantiate(prefab.get());
  auto* kid = go->GetComponent<CharacterComponent>();
  ASSERT_NE(kid, nullptr);
  // The instance comes straight from the prefab without a record, so a minimal one is filled in
  // before GetData reads it and Ready starts the character.
  kid->jObject = JObject::object();
  kid->jObject["name"] = "Kid01";
  kid->jObject["instanceId"] = "Kid01";
  kid->GetData();
  Ready(kid);
  EXPECT_TRUE(kid->LeftHand() && kid->RightHand() && kid->GetHead());
  EXPECT_TRUE(kid->LeftHand()->collider2d());
  EXPECT_TRUE(kid->GetHead()->collider2d());
  for (auto* t : {kid->LeftArmTf.get(), kid->RightArmTf.get(), kid->LeftLegTf.get(), kid->RightLegTf.get(), kid->BodyTf.get()})
    EXPECT_NE(t, nullptr);
  for (auto& r : kid->cloths) EXPECT_TRUE(r);
  EXPECT_TRUE(kid->capPoint && kid->capPoint2 && kid->glassesPoint && kid->necklacePoint && kid->maskPoint &&
              kid->capePoint && kid->wingPoint);
  ASSERT_NE(kid->Animator(), nullptr);
  auto* arm = kid->Animator()->uac.get();
  ASSERT_NE(arm, nullptr);
  // These are the animation names the animator plays for default, eating, smiling and sleeping.
  for (const char* name : {"moren", "chi", "xiao", "shuijiao"}) EXPECT_TRUE(arm->animation().HasAnimation(name)) << name;
  EXPECT_EQ(kid->Animator()->CurrentInfo().animationName, "moren");
}

}  // namespace
}  // namespace chars_test
