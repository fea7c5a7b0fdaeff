// Each room builds every one of its shipped records in a headless world, finishes its loading,
// and writes the same records back when it is left.
#include <map>

#include "ContentFixture.h"
#include "Scripts/Component/Container/DrinksMachineComponent.h"
#include "Scripts/Component/Container/IContainer.h"
#include "Scripts/Component/Loaded.h"
#include "Scripts/Model/Unit/NuboUnit.h"

namespace content_test {
namespace {

using Rindle::Component::BaseComponent;
using Rindle::Component::Loaded;

// Takes the room's name as its parameter, so each room runs as a test of its own with a fresh
// world and a failure names the room.
class RoomBuildTest : public ContentTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RoomBuildTest, BuildsEveryRecordAndSavesThemBack) {
  const std::string room = GetParam();
  BuildScene();
  StartManager();
  EXPECT_EQ(manager->AllHuman.size(), ShippedJson("TextAsset/DefaultInfo/humanInfo").size());

  JObject shipped = ShippedJson("TextAsset/DefaultInfo/" + room);
  std::map<std::string, JObject> expected;
  // Keyed by instanceId for the lookups below. Two shipped records with the same id would fall
  // together here, and the map would be smaller than the file.
  for (auto& r : shipped) expected[r.at("instanceId")] = r;

  auto* model = manager->GetSceneModel(room);
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->allJObjectDatas.size(), expected.size());
  // Drops what was logged while the manager started, so that the later check speaks only for
  // building this room.
  errors.clear();
  manager->SceneActive("Map", room);
  // The asset queue answers one request a frame: templates first, then every picture.
  for (int frame = 0; frame < 600 && services->finished == 0; ++frame) engine::FrameLoop::RunFrame();
  engine::FrameLoop::RunFrames(2);

  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  EXPECT_EQ(model->allComponets.size(), expected.size());
  // The wait ends at the first finish, and the two extra frames give a second one the chance to
  // show up as 2.
  EXPECT_EQ(services->finished, 1) << "the loading count completes once";
  for (auto& [id, r] : expected) {
    SCOPED_TRACE(id);
    auto* ref = model->allComponets.TryGet(id);
    ASSERT_TRUE(ref && ref->get()) << "not built";
    BaseComponent* c = ref->get();
    // A drinks machine reports its drink pictures without keeping a loading state.
    if (!dynamic_cast<Rindle::Component::Container::DrinksMachineComponent*>(c))
      EXPECT_EQ(c->loadedState, Loaded::Completed);
    // An empty parentId or containerId means the record names none, and then nothing is checked. A
    // containerId has to hold both ways: the thing points to its container, and that container
    // lists the thing under its id.
    std::string parent = r.at("parentId");
    if (!parent.empty()) {
      ASSERT_NE(c->parent(), nullptr);
      EXPECT_EQ(c->parent()->data->instanceId, parent);
    }
    std::string holder = r.at("containerId");
    if (!holder.empty()) {
      ASSERT_NE(c->container(), nullptr);
      auto* box = dynamic_cast<Rindle::Component::Container::IContainer*>(c->container());
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->Items().ContainsKey(id));
    }
  }
  EXPECT_NE(model->Unit(), nullptr);
  if (model->Unit()) EXPECT_TRUE(static_cast<bool>(model->Unit()->Ground));

  manager->SaveScene(room, "Map");
  manager->DestoyScene(room, "Map");
  engine::FrameLoop::RunFrames(2);
  // Without a saved value the text "[]" is parsed, so a room that was not written back fails on
  // the size below and not inside the parser.
  JObject saved = JObject::parse(engine::PlayerPrefs::GetString(room + "info", "[]"));
  ASSERT_EQ(saved.size(), expected.size());
  for (auto& r : saved) {
    std::string id = r.at("instanceId");
    SCOPED_TRACE(id);
    // Checked first because operator[] on the map would quietly add an empty record for an unknown
    // id.
    ASSERT_TRUE(expected.count(id));
    const JObject& e = expected[id];
    EXPECT_EQ(r.at("name"), e.at("name"));
    EXPECT_EQ(r.at("parentId").get<std::string>(), e.at("parentId").get<std::string>());
    EXPECT_EQ(r.at("abPath"), e.at("abPath"));
    // Positions are compared within 0.0001, since they have been through a float transform on the
    // way; names, parents and paths have to match exactly.
    EXPECT_NEAR(r.at("localPositionX").get<float>(), e.at("localPositionX").get<float>(), 1e-4);
    EXPECT_NEAR(r.at("localPositionY").get<float>(), e.at("localPositionY").get<float>(), 1e-4);
  }
}

// The lambda uses the room's name as the test's suffix in place of a running number.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomBuildTest, ::testing::ValuesIn(RoomNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace content_test
