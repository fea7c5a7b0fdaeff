/*
 * Exercises soil beds from sowing to picking, and a sewing container that turns yarn into a toy. A
 * bed takes a plant from its catalogue, shows one stage template at a time and moves on with each
 * watering once the stage has grown; at the last stage it bears fruit, and picking the last fruit
 * empties it. Seeds reach a bed by ComeIn, by Sow, or by the static Cultivation, which looks for a
 * bed near the carried object. The list of beds and the sowing counter are static and shared by
 * all beds, so the fixture resets the counter around each test.
 */
#include "Scripts/Component/Container/SoilContainer.h"
#include "Scripts/Component/Container/Universal/UniversalContainer.h"
#include "Scripts/Component/ItemKindsRegistration.h"
#include "Scripts/Component/ObjectRegistration.h"
#include "Scripts/Core/ComponentFactory.h"
#include "Scripts/Core/PlantStageFactory/PlantStageFactory.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModule.h"
#include "engine/platform/Random.h"
#include "game/containers/ContainersFixture.h"

namespace containers_test {
namespace {

using Rindle::Component::Container::Plant;
using Rindle::Component::Container::PlantStage;
using Rindle::Component::Container::SoilContainer;
using Rindle::Core::PlantStageFactory;

// The shipped stage templates ("Prefabs/Plant/..."), whose growing animation lasts 0.8 s.
class PlantingTest : public ContainersTest {
 protected:
  void SetUp() override {
    ContainersTest::SetUp();
    // The animation types and module come first, because the stage templates requested below carry
    // armatures that need them.
    engine::RegisterAnimationTypes(engine::Registry::Default());
    engine::InstallAnimationModule();
    SoilContainer::initiallyCounter = 0;
    // The factory lives for the run; its templates are asked for again in this test's world.
    auto* factory = PlantStageFactory::Instance();
    factory->allPrefabs.clear();
    factory->Init();
    // Templates arrive over several frames. The wait is capped at 60, so a missing one fails the
    // check below instead of hanging the run.
    for (int i = 0; i < 60 && factory->allPrefabs.size() < factory->names.size(); ++i) Run(1);
    ASSERT_EQ(factory->allPrefabs.size(), factory->names.size());
  }
  // The clone factory with its templates, for the fruits and toys.
  void CloneTemplates() {
    // The types are registered before Init asks for the templates, so their components can be
    // built when they load. A failed check in here leaves this helper alone; the calling test goes
    // on.
    auto& registry = engine::Registry::Default();
    engine::RegisterRenderTypes(registry);
    engine::RegisterPhysicsTypes(registry);
    Rindle::Component::RegisterObjectTypes(registry);
    Rindle::Component::RegisterItemKindTypes(registry);
    auto* clones = Rindle::Core::ComponentFactory::Instance();
    clones->allTemplates.clear();
    clones->Init();
    for (int i = 0; i < 60 && clones->allTemplates.size() < 4; ++i) Run(1);
    ASSERT_GE(clones->allTemplates.size(), 4u);
  }
  void TearDown() override {
    // A static outlives the test, so it is put back for whichever test runs next.
    SoilContainer::initiallyCounter = 0;
    ContainersTest::TearDown();
  }

  static Plant MakePlant(const std::string& name, std::vector<std::string> stages) {
    Plant p;
    p.name = name;
    // The standing animation comes before the growing one; a stage plays "grow" first and ends in
    // "idle".
    for (auto& s : stages) p.plantStages.push_back(PlantStage{s, {0, 0.4f, 0}, "idle", "grow"});
    p.fruitsInfos.push_back({name + "_fruit", {0, 1.5f, 0}});
    return p;
  }
  static std::vector<Plant> Catalogue(int count) {
    const char* names[] = {"a", "b", "c", "d", "e"};
    std::vector<Plant> out;
    // The count must be 0 to 5, since there are five names. The plants share their stages, so a
    // test tells them apart by name.
    for (int i = 0; i < count; ++i) out.push_back(MakePlant(names[i], {"xiaoya", "hua1", "hua1_1"}));
    return out;
  }
  SoilContainer* Soil(const std::string& id, engine::Vector3 at, int plants = 4) {
    auto* s = Box<SoilContainer>(id, at, {1, 1});
    s->plants = Catalogue(plants);
    return s;
  }
  // Which stage templates show under the bed.
  static std::vector<std::string> Shown(SoilContainer* s) {
    std::vector<std::string> out;
    for (auto& [name, item] : s->allStateDB)
      if (item && item->gameObject() && item->gameObject()->activeSelf()) out.push_back(name);
    return out;
  }
  Thing* Carried(const std::string& name, engine::Vector3 at, ComponentType kind = ComponentType::Default) {
    auto* o = Object(name, at, {0.4f, 0.4f}, kind);
    // The name is what the bed goes by: it tells a watering can from a bag of seeds, and which
    // plant a seed belongs to.
    o->data->name = name;
    return o;
  }
};

TEST_F(PlantingTest, AWateringPerStageThenTheFlowersComeOnce) {
  auto* soil = Soil("soil", {0, 0, 0});
  // About 1.12 from the bed, within the can's reach of two.
  auto* can = Carried("实验室水壶", {1, 0.5f, 0}, ComponentType::Pot);
  Run(1);
  soil->Sow("a");
  EXPECT_TRUE(soil->hasSeed);
  EXPECT_EQ(soil->stageNum, 1);
  EXPECT_TRUE(soil->isGrowing);
  EXPECT_EQ(Shown(soil), (std::vector<std::string>{"xiaoya"}));
  EXPECT_EQ(sounds->sounds.back(), "9拖拽一粒种子入土");
  auto* uac = soil->allStateDB["xiaoya"]->uac.get();
  EXPECT_EQ(uac->transform()->parent(), soil->transform());
  EXPECT_EQ(uac->sortingOrder(), -1) << "behind the bed";

  SoilContainer::Cultivation(can);
  EXPECT_EQ(soil->stageNum, 1) << "growing: the watering does nothing";
  // One second outlasts the 0.8 s growing animation. A shorter wait would leave the bed growing
  // and the next watering ignored.
  RunSeconds(1);
  EXPECT_FALSE(soil->isGrowing) << "the stage has grown";
  EXPECT_EQ(uac->animation().lastAnimationName(), "idle") << "and stands";

  // What one watering must leave behind; a null sound means that nothing may be played.
  struct Step {
    int stageNum;
    std::vector<std::string> shown;
    bool matured;
    const char* sound;
  };
  const Step steps[] = {
      {2, {"hua1"}, false, "10浇花"},
      {3, {"hua1_1"}, true, "11开花"},
      {3, {"hua1_1"}, true, nullptr},  // the last stage is reached: nothing more
  };
  for (const Step& k : steps) {
    // Counted before the watering, so the silent step can prove that no sound was added.
    size_t before = sounds->sounds.size();
    SoilContainer::Cultivation(can);
    // Lets the new stage finish growing, or the following step would be refused for the wrong
    // reason.
    RunSeconds(1);
    EXPECT_EQ(soil->stageNum, k.stageNum);
    EXPECT_EQ(Shown(soil), k.shown);
    EXPECT_EQ(soil->matured, k.matured);
    if (k.sound) {
      EXPECT_EQ(sounds->sounds.back(), k.sound);
    } else {
      EXPECT_EQ(sounds->sounds.size(), before);
    }
  }
}

TEST_F(PlantingTest, ASeedDroppedOnAnEmptyBed) {
  auto* soil = Soil("soil", {0, 0, 0});
  // The text before the word for seed names the plant, here "b".
  auto* seed = Carried("b种子", {0, 0.2f, 0}, ComponentType::Seed);
  auto* stranger = Carried("野草种子", {0, 0.2f, 0}, ComponentType::Seed);
  auto* stone = Carried("石头", {0, 0.2f, 0});
  Run(1);
  EXPECT_FALSE(soil->CanComeIn(stone)) << "not a seed";
  ASSERT_TRUE(soil->CanComeIn(seed));
  soil->ComeIn(stranger);
  EXPECT_FALSE(soil->hasSeed) << "no plant of that name";
  // The failed try above must leave the bed free, or this seed could not be sown.
  soil->ComeIn(seed);
  ASSERT_TRUE(soil->plant);
  EXPECT_EQ(soil->plant->name, "b");
  EXPECT_FALSE(seed->gameObject()->activeSelf()) << "thrown away, back in 3 s";
  EXPECT_FALSE(soil->CanComeIn(stranger)) << "sown";
}

TEST_F(PlantingTest, RandomSeedsSowTheNearestFreeBedInCatalogueOrder) {
  auto* near = Soil("near", {0.4f, 0, 0});
  auto* far = Soil("far", {-0.8f, 0, 0});
  auto* out = Soil("out", {0, 1, 0});
  // From here the beds are 0.4, 0.8 and 1 away.
  auto* bag = Carried("随机种子", {0, 0, 0}, ComponentType::Seed);
  Run(1);
  SoilContainer::Cultivation(bag);
  EXPECT_TRUE(near->hasSeed);
  EXPECT_EQ(near->plant->name, "a");
  // The search does not pass on to the next bed: near is the closest and is sown, so nothing
  // happens although far is free.
  SoilContainer::Cultivation(bag);
  EXPECT_FALSE(far->hasSeed) << "the nearest bed is sown already";
  // Now far is 0.1 away and near 1.1, so far is the closest.
  bag->transform()->SetPosition({-0.7f, 0, 0});
  SoilContainer::Cultivation(bag);
  EXPECT_EQ(far->plant->name, "b");
  EXPECT_FALSE(out->hasSeed) << "1 away is too far";
  // Two sowings took hold, a and b; the try that found a sown bed did not count.
  EXPECT_EQ(SoilContainer::initiallyCounter, 2);

  // The counter goes on across beds: c, d, then any.
  for (auto* s : {near, far}) {
    // Clearing the flag is enough for a bed to count as free again.
    s->hasSeed = false;
  }
  bag->transform()->SetPosition({0.4f, 0, 0});
  SoilContainer::Cultivation(bag);
  EXPECT_EQ(near->plant->name, "c");
  bag->transform()->SetPosition({-0.8f, 0, 0});
  SoilContainer::Cultivation(bag);
  EXPECT_EQ(far->plant->name, "d");
  EXPECT_EQ(SoilContainer::initiallyCounter, 4);
}

TEST_F(PlantingTest, RandomSeedsOnAShortOrEmptyCatalogue) {
  auto* small = Soil("small", {0, 0, 0}, 2);
  // Ten units off, so the bag reaches one bed at a time.
  auto* bare = Soil("bare", {10, 0, 0}, 0);
  auto* bag = Carried("随机种子", {0, 0, 0}, ComponentType::Seed);
  Run(1);
  // With two plants the counter may point at 0 or 1; 3 is past the end and forces the random
  // choice.
  SoilContainer::initiallyCounter = 3;
  SoilContainer::Cultivation(bag);
  ASSERT_TRUE(small->plant) << "past the catalogue: a plant at random";
  EXPECT_TRUE(small->plant->name == "a" || small->plant->name == "b");
  // A random choice does not move the counter on.
  EXPECT_EQ(SoilContainer::initiallyCounter, 3);
  bag->transform()->SetPosition({10, 0, 0});
  SoilContainer::Cultivation(bag);
  EXPECT_FALSE(bare->hasSeed);
  EXPECT_TRUE(Logged("the bed has no plants"));
}

TEST_F(PlantingTest, TheWateringCanReachesTwoUnits) {
  auto* soil = Soil("soil", {0, 0, 0});
  auto* can = Carried("实验室水壶", {1.9f, 0, 0}, ComponentType::Pot);
  Run(1);
  soil->Sow("a");
  RunSeconds(1);
  SoilContainer::Cultivation(can);
  EXPECT_EQ(soil->stageNum, 2);
  // The second stage must have grown, so that the refusal below comes from distance alone.
  RunSeconds(1);
  // The limit itself is out of reach: 1.9 waters the bed, 2.0 does not.
  can->transform()->SetPosition({2.0f, 0, 0});
  SoilContainer::Cultivation(can);
  EXPECT_EQ(soil->stageNum, 2) << "2 away is too far";
}

TEST_F(PlantingTest, TheLastStageBringsTheFruitsAndTheLastPickedEmptiesTheBed) {
  CloneTemplates();
  auto* soil = Soil("soil", {0, 0, 0});
  // Replaces the catalogue's fruits before sowing with a template that exists, twice, at two
  // places that tell them apart.
  soil->plants[0].fruitsInfos = {{"hua1_flower", {-0.3f, 1.5f, 0}}, {"hua1_flower", {0.3f, 1.3f, 0}}};
  auto* can = Carried("实验室水壶", {1, 0, 0}, ComponentType::Pot);
  Run(1);
  soil->Sow("a");
  // Stage 1 to 2, then 2 to 3, each after its wait for growth.
  for (int i = 0; i < 2; ++i) {
    RunSeconds(1);
    SoilContainer::Cultivation(can);
  }
  // No frame has run since the last watering, so the fruits must be there by the time that call
  // returns.
  ASSERT_TRUE(soil->matured);
  auto fruits = soil->LiveChildren();
  ASSERT_EQ(fruits.size(), 2u);
  for (BaseComponent* f : fruits) {
    EXPECT_EQ(f->data->name, "a");
    // Finding the prefix at position 0 means that the id starts with it.
    EXPECT_EQ(f->data->instanceId.rfind("Clone_", 0), 0u) << f->data->instanceId;
    EXPECT_TRUE(room->allComponets.ContainsKey(f->data->instanceId)) << "saved with the room";
    EXPECT_EQ(f->data->spritesAbPath->front(), "Atlas/Common/hua1_flower");
  }
  // The fruits hang in the order of the plant's list, each at its own offset.
  EXPECT_NEAR(fruits[0]->transform()->localPosition().x, -0.3f, 1e-4);
  EXPECT_NEAR(fruits[1]->transform()->localPosition().y, 1.3f, 1e-4);
  RunSeconds(1);
  SoilContainer::Cultivation(can);
  EXPECT_EQ(soil->LiveChildren().size(), 2u) << "the fruits come once";

  // Picked: a fruit leaves the bed at its pick-up, then raises its touch-down.
  for (BaseComponent* f : fruits) {
    // Detaching comes first, so a picked fruit no longer counts among the bed's children when its
    // touch-down is raised. After the second none is left, and the bed empties.
    Rindle::Component::DragDrop::SetParent(*f, nullptr);
    f->onTouchDown.Invoke(nullptr);
  }
  EXPECT_FALSE(soil->hasSeed);
  EXPECT_TRUE(Shown(soil).empty());
}

TEST_F(PlantingTest, YarnSewnIntoAToyKeepsItsRecord) {
  CloneTemplates();
  Floor(-10);
  auto* machine = Box<UniversalContainer>("sewing", {0, 0, 0}, {2, 2});
  machine->conditions = {ConditionsType::RangeConditions, ConditionsType::LastParentConditions};
  machine->inEffects = {InEffectType::SewEffect};
  auto* yarn = Carried("毛线球", {0, 0, 0});
  // A mark to follow: it must turn up in the toy's record, and it also chooses the folder of the
  // toy's picture.
  yarn->jObject["sceneName"] = "MusicRoom";
  auto* stone = Carried("石头", {0.2f, 0, 0});
  Run(1);
  // The effect listed above must have been built during the frame, or ComeIn would have nothing to
  // run.
  ASSERT_EQ(machine->m_InEffects.size(), 1u);
  // The stone is in range at x 0.2 as well, so its place is not what turns it away.
  machine->ComeIn(stone);
  EXPECT_NE(stone->parent(), machine) << "anything else falls elsewhere";
  EXPECT_TRUE(machine->IsLastContainer(stone));

  // The reference turns false when its object is destroyed, whereas the plain pointer could not be
  // asked any more.
  engine::Ref<BaseComponent> yarnRef(yarn);
  machine->ComeIn(yarn);
  EXPECT_FALSE(room->allJObjectDatas.ContainsKey("毛线球")) << "the yarn is used up";
  BaseComponent* toy = nullptr;
  // The toy's id is made during the sewing, so it is looked up by a part of its text.
  for (auto& [id, ref] : room->allComponets)
    if (id.find("_toy") != std::string::npos) toy = ref.get();
  ASSERT_TRUE(toy);
  EXPECT_EQ(toy->data->name, "Toy");
  auto kept = Rindle::Model::JObject::parse(toy->data->appendix);
  EXPECT_EQ(kept["sceneName"], "MusicRoom") << "the yarn's record travels in the toy";
  const std::string picture = toy->data->spritesAbPath->front();
  // Checks the start of the path and leaves the picture's ending open.
  EXPECT_EQ(picture.rfind("Atlas/MusicRoom/toy/Yin_wanju_", 0), 0u) << picture;
  // The yarn's record goes at once, its object by the end of a frame.
  Run(1);
  EXPECT_FALSE(yarnRef) << "destroyed";
}

TEST_F(PlantingTest, TakingTheLastFruitEmptiesTheBed) {
  auto* soil = Soil("soil", {0, 0, 0});
  auto* fruit = Carried("flower", {0, 1.5f, 0});
  Rindle::Component::DragDrop::SetParent(*fruit, soil);
  Run(1);
  soil->Sow("a");
  // Sets the ripe state by hand, which skips the waterings and needs no clone templates for the
  // fruit.
  soil->stageNum = 3;
  soil->matured = true;
  // Picked up: it leaves the bed, then raises its touch-down.
  Rindle::Component::DragDrop::SetParent(*fruit, nullptr);
  fruit->onTouchDown.Invoke(nullptr);
  EXPECT_FALSE(soil->hasSeed);
  EXPECT_FALSE(soil->matured);
  EXPECT_FALSE(soil->plant);
  EXPECT_TRUE(Shown(soil).empty());
  auto* seed = Carried("c种子", {0, 0.2f, 0}, ComponentType::Seed);
  // Emptying is complete when the bed takes a new seed; a leftover hasSeed would refuse it.
  EXPECT_TRUE(soil->CanComeIn(seed));
}

TEST_F(PlantingTest, TheBedIsStoredAndRestored) {
  auto* soil = Soil("soil", {0, 0, 0});
  Run(1);
  soil->Sow("b");
  RunSeconds(1);
  // Called directly, without a can: stage 1 becomes 2 after its second of growth.
  soil->Grow();
  // A value that the sowing above did not produce, so a restored counter can be recognised.
  SoilContainer::initiallyCounter = 3;
  soil->SaveData();
  Rindle::Model::JObject record = soil->jObject;
  EXPECT_TRUE(record["plants"].is_string());
  EXPECT_EQ(record["plant.name"], "b");
  EXPECT_EQ(record["stageNum"], 2);
  // The shared counter travels in the bed's own record, so loading any bed sets it for all.
  EXPECT_EQ(record["iC"], 3);

  struct Case {
    const char* what;
    int stored;
    std::string plant;
    bool hasSeed;
    int stageNum;
    std::vector<std::string> shown;
  };
  // Three stages make 1 to 3 the valid range for a sown bed: a stored 7 becomes 3 and 0 becomes 1.
  // An unknown plant overrides the stored stage, and the bed ends at 0.
  const Case cases[] = {
      {"as left", 2, "b", true, 2, {"hua1"}},
      {"past the last stage: the last", 7, "b", true, 3, {"hua1_1"}},
      {"before the first: the first", 0, "b", true, 1, {"xiaoya"}},
      {"a plant the catalogue lacks: empty", 2, "zz", false, 0, {}},
  };
  for (const Case& k : cases) {
    // Zeroed in each round, so the 3 checked below must have been read from the record.
    SoilContainer::initiallyCounter = 0;
    Rindle::Model::JObject r = record;
    r["stageNum"] = k.stored;
    r["plant.name"] = k.plant;
    // Built without a catalogue, so the four plants checked below can come from the record alone.
    auto* back = Box<SoilContainer>("back", {5, 0, 0}, {1, 1});
    back->jObject = r;
    back->GetData();
    EXPECT_EQ(back->plants.size(), 4u) << k.what;
    EXPECT_EQ(back->hasSeed, k.hasSeed) << k.what;
    EXPECT_EQ(back->stageNum, k.stageNum) << k.what;
    EXPECT_EQ(Shown(back), k.shown) << k.what;
    EXPECT_EQ(SoilContainer::initiallyCounter, 3) << k.what;
    engine::Object::Destroy(back->gameObject());
    // Lets the destroyed bed go before the next round makes another with the same id.
    Run(1);
  }
}

TEST_F(PlantingTest, ADestroyedBedLeavesTheListAndStillReportsItsEnd) {
  auto* soil = Soil("soil", {0, 0, 0});
  Run(1);
  // The list is static, so this also shows that no bed of an earlier test is left in it.
  ASSERT_EQ(SoilContainer::allSoil.size(), 1u);
  int ended = 0;
  // Listens to the general end event: the bed's own clearing up, which takes it off the list, must
  // not keep that event from being raised once.
  soil->onDestory.AddListener([&] { ++ended; });
  engine::Object::Destroy(soil->gameObject());
  Run(1);
  EXPECT_TRUE(SoilContainer::allSoil.empty());
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace containers_test
