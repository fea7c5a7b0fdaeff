/*
 * Runs ArmatureComponent inside a small world: the fixture writes a skeleton, a template and a
 * white picture to the asset folder, and the tests instantiate the template, then move time on
 * with Frame and Frames. Events are checked through listeners added to the component, drawing
 * through the pixels of a software device. Registry, frame hooks and graphics device are shared
 * state, so SetUp registers types and installs modules before a template is loaded.
 */
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/animation/ArmatureComponent.h"
#include "engine/audio/WorldFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareDevice.h"

using namespace engine;

namespace {

// The slot rests at x 2 and "moren" has no keys for it, so the ball stays there while that endless
// animation plays. One play of "dj" takes 0.25 s, which is 15 frames at the 1/60 s step the tests
// count in.
constexpr const char* kCradle = R"({
  "frameRate": 24,
  "slots": [ { "name": "ball", "x": 2, "y": 0, "displays": ["Atlas/Test/white"] } ],
  "animations": [
    { "name": "moren", "duration": 0.5, "playTimes": 0 },
    { "name": "dj", "duration": 0.25, "playTimes": 2,
      "slots": { "ball": [ { "time": 0, "y": 0 }, { "time": 0.25, "y": 1 } ] } }
  ]
})";

class ArmatureComponentTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    RegisterAnimationTypes(Registry::Default());
    RegisterRenderTypes(Registry::Default());
    InstallRenderModule();
    // Has to stand between the two installs: a clear after InstallAnimationModule would also take
    // away any hook that module adds.
    FrameLoop::ClearHooks();  // no drawing unless a test asks
    InstallAnimationModule();
    WriteAsset("DragonBones/Lab/cradle.ske.json", kCradle);
    WriteAsset("DragonBones/Lab/cradle.json", R"({"name": "cradle", "components": [
        {"type": "ArmatureComponent", "armatureData": "DragonBones/Lab/cradle", "animationName": "moren",
         "sortingOrder": 3}]})");
    std::vector<unsigned char> white(100 * 100 * 4, 255);
    std::filesystem::create_directories(Asset("Atlas/Test"));
    ASSERT_TRUE(stbi_write_png(Asset("Atlas/Test/white.png").c_str(), 100, 100, 4, white.data(), 400));
  }

  ArmatureComponent* MakeCradle() {
    auto prefab = Resources::Load<GameObject>("DragonBones/Lab/cradle");
    EXPECT_TRUE(prefab);
    // Returns null after a failed expectation because ASSERT macros need a void function; callers
    // assert on the result before they use it.
    if (!prefab) return nullptr;
    return Object::Instantiate(prefab.get())->GetComponent<ArmatureComponent>();
  }
};

}  // namespace

TEST_F(ArmatureComponentTest, TemplateAndDataShareAPathAndTheStartAnimationPlays) {
  auto data = Resources::Load<ArmatureData>("DragonBones/Lab/cradle");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->name(), "cradle");
  ArmatureComponent* uac = MakeCradle();
  ASSERT_TRUE(uac);
  EXPECT_EQ(uac->armatureData(), data);
  EXPECT_EQ(uac->sortingOrder(), 3);
  EXPECT_EQ(uac->animation().lastAnimationName(), "moren");
  EXPECT_TRUE(uac->animation().isPlaying());
  EXPECT_FALSE(uac->animation().HasAnimation("hd"));
  EXPECT_EQ(Resources::Load<ArmatureData>("DragonBones/Lab/missing"), nullptr);
}

TEST_F(ArmatureComponentTest, CompleteListenersHearEveryAnimationInTheFrameLoop) {
  ArmatureComponent* uac = MakeCradle();
  ASSERT_TRUE(uac);
  std::vector<std::string> heard;
  uac->AddDBEventListener(EventObject::COMPLETE, [&](const std::string& type, const EventObject& e) {
    heard.push_back(type + ":" + e.animationState.name + "@" + std::to_string(FrameLoop::frameCount()));
    EXPECT_EQ(e.component, uac);
  });
  int loops = 0;
  int loopId = uac->AddDBEventListener(EventObject::LOOP_COMPLETE, [&](const std::string&, const EventObject&) { ++loops; });
  Frame();  // a first frame without a time step
  std::int64_t start = FrameLoop::frameCount();
  uac->animation().Play("dj", -1);  // 2 plays of 15 frames
  Frames(40);
  // The last 10 of the 40 frames must add no second entry.
  EXPECT_EQ(heard, std::vector<std::string>{"complete:dj@" + std::to_string(start + 30)});
  EXPECT_EQ(loops, 2);
  uac->RemoveDBEventListener(EventObject::LOOP_COMPLETE, loopId);

  // Swapping the data keeps the listeners.
  uac->SetArmatureData(ArmatureData::Parse(R"({"animations": [{"name": "hd", "duration": 0.1}]})"));
  uac->animation().Play("hd", 1);
  Frames(10);
  ASSERT_EQ(heard.size(), 2u);
  // rfind with position 0 tests for a prefix, which leaves the frame number open. The 0.1 s of
  // "hd" need about 6 of the 10 frames.
  EXPECT_EQ(heard[1].rfind("complete:hd@", 0), 0u);
  EXPECT_EQ(loops, 2);
}

TEST_F(ArmatureComponentTest, InactiveArmaturesHoldStill) {
  ArmatureComponent* uac = MakeCradle();
  ASSERT_TRUE(uac);
  Frame();
  uac->animation().Play("dj", 1);
  uac->gameObject()->SetActive(false);
  // 60 frames would be four full plays, yet none of them may count; the 15 frames after
  // reactivation are then exactly one play.
  Frames(60);
  EXPECT_TRUE(uac->animation().isPlaying());
  uac->gameObject()->SetActive(true);
  Frames(15);
  EXPECT_TRUE(uac->animation().isCompleted());
}

TEST_F(ArmatureComponentTest, SlotsDrawWhereThePoseAndFlipPutThem) {
  Graphics::SetDevice(std::make_unique<SoftwareDevice>(160, 90));
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->transform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->SetBackgroundColor(Color::black());
  ArmatureComponent* uac = MakeCradle();
  ASSERT_TRUE(uac);
  // Reads the pixel under a world point. Pixels lie row by row, 160 to a row, and the casts cut
  // off fractions, so the point must project inside the 160 x 90 picture.
  auto probe = [&](Vector3 world) {
    Vector3 s = cam->WorldToScreenPoint(world);
    return Graphics::device().screenPixels()[static_cast<std::size_t>(s.y) * 160 + static_cast<std::size_t>(s.x)];
  };
  const Color32 white{255, 255, 255, 255}, black{0, 0, 0, 255};
  RenderSystem::RenderFrame();
  EXPECT_EQ(probe({2, 0, 0}), white);
  EXPECT_EQ(probe({-2, 0, 0}), black);
  uac->armature()->SetFlipX(true);
  RenderSystem::RenderFrame();
  EXPECT_EQ(probe({2, 0, 0}), black);
  EXPECT_EQ(probe({-2, 0, 0}), white);
  // A hidden display draws nothing.
  uac->armature()->GetSlot("ball")->SetDisplayIndex(-1);
  RenderSystem::RenderFrame();
  EXPECT_EQ(probe({-2, 0, 0}), black);
  Graphics::SetDevice(nullptr);
}

TEST_F(ArmatureComponentTest, ListenerMayDestroyTheArmatureItHears) {
  ArmatureComponent* uac = MakeCradle();
  ASSERT_TRUE(uac);
  // The Ref lets the test ask afterwards whether the object is gone; uac must not be used once the
  // listener has run.
  Ref<GameObject> go = uac->gameObject();
  int later = 0;
  uac->AddDBEventListener(EventObject::LOOP_COMPLETE,
                          [&](const std::string&, const EventObject& e) { Object::DestroyImmediate(go.get()); });
  // Registered after the destroying listener, so it stays uncalled only if delivery of the same
  // event stops there. COMPLETE would follow LOOP_COMPLETE in the same frame and must be dropped
  // too.
  uac->AddDBEventListener(EventObject::LOOP_COMPLETE, [&](const std::string&, const EventObject&) { ++later; });
  uac->AddDBEventListener(EventObject::COMPLETE, [&](const std::string&, const EventObject&) { ++later; });
  Frame();
  uac->animation().Play("dj", 1);
  Frames(20);
  EXPECT_FALSE(go);
  EXPECT_EQ(later, 0);
}
