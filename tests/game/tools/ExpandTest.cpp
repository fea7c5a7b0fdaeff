/*
 * Checks the small helpers that extend components, transforms, cameras and textures, each against
 * a scene built by hand inside the test. The fixture supplies a 1920 by 1080 null device, timing
 * modules and a log sink, so a test can advance frames and compare the exact error text a helper
 * logs. Later blocks reuse the same fixture for colour tweens and for the pointer query through a
 * real event system. Screen positions in the expectations depend on the device size set in the
 * fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Scripts/Tools/Expand/ComponentExpand.h"
#include "Scripts/Tools/Expand/FindHelper.h"
#include "Scripts/Tools/Expand/GameObjectExpand.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/Tools/Expand/OtherExpand.h"
#include "Scripts/Tools/Expand/RectTranformExpand.h"
#include "Scripts/Tools/Expand/TranformExpand.h"
#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/render/Sprite.h"
#include "engine/time/TimingModules.h"
#include "engine/input/Input.h"
#include <unistd.h>
#include "game/fixture/WorldFixture.h"

using ToolsByTovik::ComponentExpand;
using ToolsByTovik::MyTools;
using ToolsByTovik::TranformExpand;

namespace corefw_test {

struct Marker : engine::Behaviour {};

class ExpandTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::Graphics::SetDevice(engine::Graphics::CreateDevice("null", 1920, 1080));
    engine::InstallTimingModules();
    // Only errors are kept, so a test that counts them is not disturbed by warnings or plain log
    // lines. The sink captures this, so it must be removed before the fixture goes away.
    m_errorSink = engine::Log::AddSink([this](engine::LogLevel l, std::string_view m) {
      if (l == engine::LogLevel::Error) errors.emplace_back(m);
    });
  }
  void TearDown() override {
    engine::Log::RemoveSink(m_errorSink);
    engine::Graphics::SetDevice(nullptr);
    WorldFixture::TearDown();
  }
  std::vector<std::string> errors;

 private:
  int m_errorSink = 0;
};

TEST_F(ExpandTest, ChildAndParentLookupsStayOneLevelDeep) {
  auto* root = engine::GameObject::Create("root");
  auto* a = engine::GameObject::Create("a", root->transform());
  engine::GameObject::Create("plain", root->transform());
  auto* b = engine::GameObject::Create("b", root->transform());
  auto* grand = engine::GameObject::Create("grand", a->transform());
  auto* ma = a->AddComponent<Marker>();
  auto* mb = b->AddComponent<Marker>();
  grand->AddComponent<Marker>();
  auto* mroot = root->AddComponent<Marker>();
  // Only direct children count: root's own marker and the one on grand are left out, and plain has
  // none, so two remain in child order.
  EXPECT_EQ(ComponentExpand::GetComponentsInChildrenBytovik<Marker>(mroot), (std::vector<Marker*>{ma, mb}));
  EXPECT_EQ(ComponentExpand::GetComponentsInParentBytovik<Marker>(ma), mroot);
  EXPECT_EQ(ComponentExpand::GetComponentsInParentBytovik<Marker>(mroot), nullptr);
  EXPECT_TRUE(TranformExpand::IsParent(a->transform(), root->transform()));
  EXPECT_FALSE(TranformExpand::IsParent(grand->transform(), root->transform()));

  EXPECT_EQ(ComponentExpand::GetChild(mroot, 2), b->transform());
  // Root has three children, so 3 is one past the last index: the call returns null and logs one
  // error holding the index and the count.
  EXPECT_EQ(ComponentExpand::GetChild(mroot, 3), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "3超出索引!!!" + root->transform()->ToString() + "子物体个数为3!");

  // Depth-first search: the direct path first, then each child in order.
  EXPECT_EQ(FindHelper::FindChild(root->transform(), "grand"), grand->transform());
  EXPECT_EQ(FindHelper::FindChild(root->transform(), "a/grand"), grand->transform());
  EXPECT_EQ(FindHelper::FindChild(root->transform(), "none"), nullptr);
  // The node plain was created without a Marker, so a non-null result means the typed search adds
  // the component when the node lacks it.
  auto* added = FindHelper::FindChild<Marker>(root->transform(), "plain");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->gameObject()->name(), "plain");
}

TEST_F(ExpandTest, ChainedPositionsAndScale) {
  auto* go = engine::GameObject::Create("go");
  auto* m = go->AddComponent<Marker>();
  // Each setter returns the component it was given, which lets the calls nest; the innermost runs
  // first, so x, then y, then z is set.
  ComponentExpand::SetZ(ComponentExpand::SetY(ComponentExpand::SetX(m, 1), 2), 3);
  EXPECT_EQ(go->transform()->position(), engine::Vector3(1, 2, 3));
  ComponentExpand::SetScale(m, 2.0f);
  EXPECT_EQ(go->transform()->localScale(), engine::Vector3(2, 2, 2));
  EXPECT_EQ(ComponentExpand::SetPos<Marker>(nullptr, {1, 1, 1}), nullptr);
  ToolsByTovik::GameObjectExpand::Hide(go);
  EXPECT_FALSE(go->activeSelf());
  ComponentExpand::Show(m);
  EXPECT_TRUE(go->activeSelf());
}

TEST_F(ExpandTest, RotateAroundUseLocal) {
  auto* parent = engine::GameObject::Create("p");
  auto* child = engine::GameObject::Create("c", parent->transform());
  child->transform()->SetLocalPosition({2, 0, 0});
  // The pivot (1, 0, 0) is in the parent's space. The child's offset from it, (1, 0, 0), turns 90
  // degrees about z into (0, 1, 0), which puts the child at (1, 1, 0), and the child itself turns
  // by the same angle.
  TranformExpand::RotateAroundUseLocal(child->transform(), {1, 0, 0}, {0, 0, 1}, 90);
  engine::Vector3 p = child->transform()->localPosition();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 1, 1e-5);
  EXPECT_NEAR(child->transform()->eulerAngles().z, 90, 1e-3);
}

TEST_F(ExpandTest, FitCameraTable) {
  struct Case { int w, h; float before, after; };
  // A screen narrower than 16:9 keeps the 16:9 width: 5 * (1920 / 1080) / (1440 / 1080) gives
  // 6.6667. At 16:9 or wider the size stays 5.
  const Case cases[] = {{1440, 1080, 5, 6.6666667f}, {2160, 1080, 5, 5}, {1920, 1080, 5, 5}};
  for (const auto& c : cases) {
    engine::Screen::SetResolution(c.w, c.h);
    auto* cam = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    cam->SetOrthographicSize(c.before);
    OtherExpand::FitCamera(cam);
    EXPECT_NEAR(cam->orthographicSize(), c.after, 1e-4) << c.w << "x" << c.h;
  }
}

TEST_F(ExpandTest, SaveTextureAddsThePngExtensionOnce) {
  // The process id in the folder name keeps test runs side by side from writing to or deleting
  // each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("corefw_" + std::to_string(::getpid()));
  ASSERT_TRUE(engine::Files::SetDataFolder(dir));
  engine::Texture2D tex(4, 4);
  EXPECT_EQ(OtherExpand::SaveTexture2DToLocal(tex, "a"), "a.png");
  EXPECT_EQ(OtherExpand::SaveTexture2DToLocal(tex, "a.png"), "a.png");
  EXPECT_TRUE(std::filesystem::exists(dir / "a.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "a.png.png"));
  // A name built from data cannot leave the data folder.
  EXPECT_EQ(OtherExpand::SaveTexture2DToLocal(tex, "../escape"), "");
  auto sprite = MyTools::GetLocalSprite("a.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->normalizedPivot(), engine::Vector2(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(sprite->rect().width, 4);
  EXPECT_EQ(MyTools::GetLocalSprite("missing.png"), nullptr);
  std::filesystem::remove_all(dir);
}

TEST_F(ExpandTest, PointerAndCameraQueries) {
  // No event system: everything counts as over the interface.
  EXPECT_TRUE(MyTools::IsPointerOverGameObject());
  // The installed query replaces the answer given without an event system: x 5 is below 10 and
  // counts as over, x 50 does not.
  MyTools::SetPointerOverUIQuery([](engine::Vector2 p) { return std::optional<bool>(p.x < 10); });
  EXPECT_TRUE(MyTools::IsPointerOverGameObject(engine::Vector2(5, 5)));
  EXPECT_FALSE(MyTools::IsPointerOverGameObject(engine::Vector2(50, 5)));
  MyTools::SetPointerOverUIQuery(nullptr);

  // With no main camera the screen position comes back unconverted and one error is logged.
  engine::Vector2 screen = MyTools::TouchPosWithWorld();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "找不到主相机");
  EXPECT_EQ(screen, engine::Vector2(engine::Input::mousePosition()));
  auto* camGo = engine::GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->AddComponent<engine::Camera>();
  engine::Touch t;
  // The middle of the 1920 by 1080 screen, which maps to the camera's own x and y, here 0.
  t.position = {960, 540};
  engine::Vector2 world = MyTools::TouchPosWithWorld(t);
  EXPECT_NEAR(world.x, 0, 1e-3);
  EXPECT_NEAR(world.y, 0, 1e-3);
}

}  // namespace corefw_test

#include "Scripts/Tools/Expand/SvgUtlly.h"
#include "engine/vector/VectorRenderer.h"
#include "engine/tween/Tween.h"

namespace corefw_test {

// Stands for a vector-picture renderer: anything with a colour.
struct FakeSvgRenderer : engine::Behaviour {
  engine::Color c{1, 1, 1, 1};
  engine::Color color() const { return c; }
  void SetColor(engine::Color v) { c = v; }
};

TEST_F(ExpandTest, SvgColourTweenIsBoundToTheRenderer) {
  auto* r = engine::GameObject::Create("svg")->AddComponent<FakeSvgRenderer>();
  ToolsByTovik::SvgUtlly::DOColor(r, engine::Color(0, 0, 0, 1), 0.5f);
  Run(40);
  EXPECT_EQ(r->c, engine::Color(0, 0, 0, 1));
  ToolsByTovik::SvgUtlly::DOColor(r, engine::Color(1, 0, 0, 1), 0.5f);
  // Five frames leave the half-second tween unfinished, so there is still one to kill. Kill finds
  // it by the renderer pointer, which shows the tween is bound to that object.
  Run(5);
  EXPECT_EQ(engine::DOTween::Kill(r), 1);
  // The colour at the moment of the kill; a tween still running would move it during the next 40
  // frames.
  engine::Color stopped = r->c;
  Run(40);
  EXPECT_EQ(r->c, stopped);

  auto* svg = engine::GameObject::Create("piece")->AddComponent<engine::VectorRenderer>();
  ToolsByTovik::SvgUtlly::DOColor(svg, engine::Color(0, 1, 0, 1), 0.25f);
  Run(30);
  EXPECT_EQ(svg->color(), engine::Color(0, 1, 0, 1));
}

}  // namespace corefw_test

#include "engine/ui/UI.h"

namespace corefw_test {

TEST_F(ExpandTest, PointerOverTheInterfaceThroughTheEventSystem) {
  engine::InstallUIModule();
  auto* camGo = engine::GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<engine::Camera>();
  auto* canvasGo = engine::GameObject::CreateUI("Canvas");
  auto* canvas = canvasGo->AddComponent<engine::Canvas>();
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  auto* go = engine::GameObject::CreateUI("panel", canvasGo->transform());
  static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta({200, 200});
  go->AddComponent<engine::UI::Image>();
  // No frame runs in this test, so the layout is updated by hand before the panel's place on
  // screen is queried.
  canvas->UpdateLayout();
  EXPECT_TRUE(MyTools::IsPointerOverGameObject(engine::Vector2(960, 540)));
  EXPECT_FALSE(MyTools::IsPointerOverGameObject(engine::Vector2(10, 10)));
}

}  // namespace corefw_test
