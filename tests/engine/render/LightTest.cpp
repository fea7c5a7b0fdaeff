// Lights come from templates with their authored colour and can be faded through DOColor.
#include "../core/KernelFixture.h"
#include "engine/render/Light.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/DOTween.h"

namespace engine::test {
namespace {

class LightTest : public KernelTest {
 protected:
  // The kernel comes first, then the render types, so the prefab's Light entries can be created by
  // name. Tweens are global, so leftovers are cleared before the phase that advances them is
  // registered.
  void SetUp() override {
    KernelTest::SetUp();
    RegisterRenderTypes(Registry::Default());
    DOTween::Clear();
    RegisterTweenPhase();
  }
  // Tweens go before the kernel, so none is left running on a light from this test.
  void TearDown() override {
    DOTween::Clear();
    KernelTest::TearDown();
  }
};

TEST_F(LightTest, AuthoredFieldsLoadAndTheColourTweens) {
  // The colour's last two digits are alpha: 80 hex is 128, so 128 / 255 = 0.502. Both the full and
  // the short type name must resolve to Light.
  WriteAsset("Resources/Prefabs/Lamp.json", R"({"name": "Lamp", "components": [
    {"type": "UnityEngine.Light", "fields": {"color": "#FF000080", "intensity": 2.5, "type": 2}}],
    "children": [{"name": "Odd", "components": [{"type": "Light", "fields": {"type": 9}}]}]})");
  auto prefab = Resources::Load<GameObject>("Prefabs/Lamp");
  ASSERT_NE(prefab, nullptr);
  GameObject* lamp = Object::Instantiate(prefab.get());
  auto* light = lamp->GetComponent<Light>();
  ASSERT_NE(light, nullptr);
  EXPECT_FLOAT_EQ(light->color().r, 1.0f);
  EXPECT_FLOAT_EQ(light->color().g, 0.0f);
  EXPECT_NEAR(light->color().a, 128.0f / 255.0f, 1e-3f);
  EXPECT_FLOAT_EQ(light->intensity(), 2.5f);
  EXPECT_EQ(light->type(), LightType::Point);
  // An unknown kind keeps the default.
  EXPECT_EQ(lamp->transform()->Find("Odd")->gameObject()->GetComponent<Light>()->type(), LightType::Directional);

  // At 60 frames a second, 30 frames are half of the linear fade, so blue is near 0.5. After 70
  // frames it has run past its end and must rest exactly on the target.
  DOColor(light, Color(0, 0, 1, 1), 1.0f).SetEase(Ease::Linear);
  FrameLoop::RunFrames(30);
  EXPECT_NEAR(light->color().b, 0.5f, 0.05f);
  FrameLoop::RunFrames(40);
  EXPECT_FLOAT_EQ(light->color().b, 1.0f);
  EXPECT_FLOAT_EQ(light->color().r, 0.0f);
}

}  // namespace
}  // namespace engine::test
