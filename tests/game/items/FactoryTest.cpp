/*
 * Exercises cloning through the component factory: building an item by type, handing it its
 * arguments, and getting a room object from it. Each built item takes its id from a counter kept
 * in the preferences, and that id becomes part of the clone's instance id. Sheets are cloned at
 * once from a template already loaded, while a returned yarn arrives some frames later through the
 * asset queue. The counter and the template table are shared state, so both are reset around each
 * test.
 */
#include "Scripts/Core/AuthoredRecord.h"
#include "Scripts/Core/ComponentFactory.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/items/ItemsFixture.h"

namespace items_test {
namespace {

using Rindle::Core::AbsComponentItem;
using Rindle::Core::CloneType;
using Rindle::Core::ComponentFactory;

// A sheet template: a room object that counts its placements, with its authored record.
constexpr const char* kSheet = R"({"name": "Sheet", "components": [
  {"type": "TestObject"},
  {"type": "AuthoredRecord", "fields": {"record": {"instanceId": "sheet", "name": "sheet", "canDrag": true}}}]})";
// Has no authored record, unlike the sheet; the yarn's record comes as JSON from the caller.
constexpr const char* kYarn = R"({"name": "Yarn", "components": [{"type": "TestObject"}]})";

class FactoryTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    engine::PlayerPrefs::OpenInMemory();
    engine::PlayerPrefs::DeleteAll();
    // The sheet prefab names AuthoredRecord as a component, so the type is registered before the
    // template is loaded below.
    engine::Registry::Default().Register<Rindle::Core::AuthoredRecord>("AuthoredRecord");
    UseAssets({{"Prefabs/Test/Sheet.prefab", kSheet}, {"Prefabs/Test/Yarn.prefab", kYarn}});
    factory = ComponentFactory::Instance();
    factory->allTemplates.clear();
    factory->allTemplates[CloneType::Paper] = engine::Resources::Load<engine::GameObject>("Prefabs/Test/Sheet");
    AbsComponentItem::Counter = 0;
  }
  void TearDown() override {
    factory->allTemplates.clear();
    AbsComponentItem::Counter = 0;
    engine::PlayerPrefs::DeleteAll();
    ItemsFixture::TearDown();
  }
  ComponentFactory* factory = nullptr;
};

TEST_F(FactoryTest, IdsComeFromTheStoredCounterAndNeverRepeat) {
  struct Case { const char* what; const char* stored; const char* rooms; uint32_t first; };
  // With no usable counter, the first id is one past the highest clone number found in the stored
  // rooms. Clone_17 and Clone_5 give 18; parentId counts too, so Clone_9 under Clone_30 gives 31.
  // "4x1" must be refused as a whole, not read as 4.
  const Case cases[] = {
      {"a stored counter", "41", nullptr, 41},
      {"nothing stored", nullptr, nullptr, 0},
      {"a counter that is no number", "4x1", R"([{"instanceId": "Clone_17_sheet"}, {"instanceId": "Clone_5_cup"}])", 18},
      {"lost, with clones stored", nullptr, R"([{"instanceId": "Clone_9_toy", "parentId": "Clone_30_sheet"}])", 31},
  };
  for (const auto& k : cases) {
    engine::PlayerPrefs::DeleteAll();
    if (k.stored) engine::PlayerPrefs::SetString(ComponentFactory::COUNTER_KEY, k.stored);
    if (k.rooms) engine::PlayerPrefs::SetString("OfficeRoominfo", k.rooms);
    // Drops the value left by the previous round, so that ReadCounter alone decides the id.
    AbsComponentItem::Counter = 0;
    ComponentFactory::ReadCounter();
    auto item = std::dynamic_pointer_cast<AbsComponentItem>(factory->BuildComponent(CloneType::Cup));
    ASSERT_TRUE(item) << k.what;
    EXPECT_EQ(item->id, k.first) << k.what;
    // The next free id is stored as soon as an item is built, so a run that ends here does not
    // hand out the same id again.
    EXPECT_EQ(engine::PlayerPrefs::GetString(ComponentFactory::COUNTER_KEY), std::to_string(k.first + 1)) << k.what;
  }
  // A no-clone item takes an id too; Photo is answered with one.
  auto noClone = std::dynamic_pointer_cast<Rindle::Core::NoClone>(factory->BuildComponent(CloneType::Photo));
  ASSERT_TRUE(noClone);
  // The last round gave the cup 31 and stored 32; this item takes 32 and stores 33.
  EXPECT_EQ(engine::PlayerPrefs::GetString(ComponentFactory::COUNTER_KEY), "33");
  // A type the factory does not handle gives null, not a default item.
  EXPECT_EQ(factory->BuildComponent(static_cast<CloneType>(9)), nullptr);
}

TEST_F(FactoryTest, PrintedSheetsJoinTheRoomAndArePlacedOnceLoaded) {
  auto* printer = MakeObject("printer", ComponentType::Default, {2, 0, 0});
  std::vector<TestObject*> sheets;
  for (int i = 0; i < 2; ++i) {
    auto item = factory->BuildComponent(CloneType::Paper);
    // The list mixes types, so the printer is passed as a BaseComponent* and the path as a
    // std::string, not as a TestObject* and a literal.
    item->BuildComponent({static_cast<BaseComponent*>(printer), engine::Vector3{0, 0.5f, 0}, std::string("Atlas/Test/page")});
    sheets.push_back(dynamic_cast<TestObject*>(item->CptClone()));
    ASSERT_NE(sheets.back(), nullptr);
  }
  // The id is "Clone_", the counter, and the authored id "sheet". The counter keeps two sheets
  // from one template apart in the room's tables.
  EXPECT_EQ(sheets[0]->data->instanceId, "Clone_0_sheet");
  EXPECT_EQ(sheets[1]->data->instanceId, "Clone_1_sheet");
  for (TestObject* sheet : sheets) {
    EXPECT_TRUE(room->allComponets.ContainsKey(sheet->data->instanceId));
    EXPECT_TRUE(room->allJObjectDatas.ContainsKey(sheet->data->instanceId));
    EXPECT_EQ(sheet->transform()->parent(), printer->transform());
    EXPECT_EQ(*sheet->data->spritesAbPath, std::vector<std::string>{"Atlas/Test/page"});
  }
  Run(3);  // first frame: set-up and the picture request; then its answer
  EXPECT_EQ(sheets[0]->sorted, 0) << "placed 0.1 s after its picture";
  // 0.1 s is 6 frames, so ten more cover the wait. The count must be exactly 1: placed, and not
  // placed again.
  Run(10);
  EXPECT_EQ(sheets[0]->sorted, 1);
  EXPECT_EQ(sheets[1]->sorted, 1);
}

TEST_F(FactoryTest, AThrownToyGivesItsYarnBackInItsOwnRoom) {
  // The record says use is false; the yarn must come back with use true.
  const JObject yarn = {{"instanceId", "PlayGround_Yarn"}, {"name", "yarn"}, {"abPath", "Test/Yarn"},
                        {"sceneName", "PlayGround"}, {"use", false}};
  auto item = factory->BuildComponent(CloneType::NoClone);
  item->BuildComponent({yarn.dump(), std::string("PlayGround")});
  // The yarn has not arrived yet, so the pending request must work without the caller's pointer.
  item.reset();  // callers drop the item at once
  Run(10);  // the queue answers one request a frame, the factory's own templates first
  ASSERT_TRUE(room->allComponets.ContainsKey("PlayGround_Yarn"));
  BaseComponent* back = room->allComponets.TryGet("PlayGround_Yarn")->get();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->data->use);
  EXPECT_TRUE(room->allDatas.ContainsKey("PlayGround_Yarn"));
  EXPECT_TRUE(room->allJObjectDatas.ContainsKey("PlayGround_Yarn"));
}

}  // namespace
}  // namespace items_test
