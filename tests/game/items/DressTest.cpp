/*
 * Plays out dressing a character by touch and looks at both sides of the link each time. TouchUp
 * on an outfit or accessory near a character moves it out of the room's tables and under the
 * character; TouchDown, or a newer outfit, sends it back. The fixture supplies one character as
 * the roster, one known outfit and an empty placement table, which single tests fill through
 * Parse. One test also carries a necklace through a saved character record into a second
 * character.
 */
#include "Scripts/Component/AccessoryComponent.h"
#include "Scripts/Component/ClothesComponent.h"
#include "Scripts/Manager/AccessoryDataManager.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "game/items/ItemsFixture.h"

namespace items_test {
namespace {

using Rindle::Component::AccessoryComponent;
using Rindle::Component::AccessoryType;
using Rindle::Component::ClothesComponent;
using Rindle::Manager::AccessoryDataManager;

// Holds a plain AccessoryComponent and no placement data. The record test needs it to build the
// necklace again from its abPath.
constexpr const char* kNecklace = R"({"name": "Necklace", "components": [{"type": "AccessoryComponent"}]})";

class DressTest : public ItemsFixture {
 protected:
  // The accessory tables belong to a singleton, so rows from an earlier test would still be found;
  // they are cleared here and again in TearDown. The outfit's body offset of 0.1 in y is the
  // number the first test reads back from the worn picture.
  void SetUp() override {
    ItemsFixture::SetUp();
    UseAssets({{"Prefabs/Test/Necklace.prefab", kNecklace}});
    AccessoryDataManager::Instance()->allAccessoryInfos.clear();
    kid = Ready(MakeCharacter("Kid"));
    items->roster = {kid};
    Rindle::Model::ClothesInfo uniform;
    uniform.name = "uniform";
    uniform.body = {0, 0.1f, -0.01f};
    items->clothes["uniform"] = uniform;
  }
  void TearDown() override {
    AccessoryDataManager::Instance()->allAccessoryInfos.clear();
    ItemsFixture::TearDown();
  }
  // An outfit in the room with its seven pictures.
  ClothesComponent* Outfit(const std::string& id, const std::string& name, engine::Vector3 pos) {
    auto* outfit = MakeObject<ClothesComponent>(id, ComponentType::Cloths, pos);
    outfit->data->name = name;
    outfit->data->canDrag = true;
    outfit->gameObject()->AddComponent<engine::SpriteRenderer>();
    for (int i = 0; i < 7; ++i)
      outfit->sprites.push_back(engine::Sprite::CreatePlaceholder(id + std::to_string(i), {10, 10}));
    // Data, component and record go in under the same id. Tests read allDatas to tell whether an
    // outfit is lying in the room or being worn.
    room->allDatas.Set(id, outfit->data);
    room->allComponets.Set(id, engine::Ref<BaseComponent>(outfit));
    room->allJObjectDatas.Set(id, outfit->jObject);
    return outfit;
  }
  CharacterComponent* kid = nullptr;
};

TEST_F(DressTest, AnOutfitDressesTheNearestCharacterOnlyWithinReach) {
  struct Case { const char* what; float x; bool dressed; };
  // Reach is strict: 0.49 dresses and exactly 0.5 does not.
  const Case cases[] = {{"0.49 away", 0.49f, true}, {"0.5 away", 0.5f, false}};
  for (const auto& k : cases) {
    ClothesComponent* outfit = Outfit(std::string("suit_") + k.what, "uniform", {k.x, 0, 0});
    outfit->TouchUp();
    // In the second round the kid still wears the outfit of the first, so the check compares with
    // this round's outfit and not with null. The ids differ by round for the same reason: both
    // outfits exist at once.
    EXPECT_EQ(kid->Clothes() == outfit, k.dressed) << k.what;
    EXPECT_EQ(outfit->gameObject()->activeSelf(), !k.dressed) << k.what;
    EXPECT_EQ(room->allDatas.ContainsKey(outfit->data->instanceId), !k.dressed) << k.what;
    if (k.dressed) {
      // Of the pictures id0 to id6, index 4 goes to the cloth layer with index 2, and that layer
      // takes its y from uniform.body.
      EXPECT_EQ(kid->cloths[2]->sprite(), outfit->sprites[4]) << "the body wears the body picture";
      EXPECT_NEAR(kid->cloths[2]->transform()->localPosition().y, 0.1f, 1e-5) << "at the table's place";
      EXPECT_EQ(outfit->transform()->parent(), kid->transform());
    }
  }
}

TEST_F(DressTest, ANewOutfitSendsTheOldOneBackIntoTheRoom) {
  ClothesComponent* first = Outfit("suitA", "uniform", {0.2f, 0, 0});
  first->TouchUp();
  ASSERT_EQ(kid->Clothes(), first);
  ClothesComponent* second = Outfit("suitB", "uniform", {0.2f, 0, 0});
  second->TouchUp();
  // A swap must undo every part of the first dressing: the old outfit is active again, back in the
  // room, gone from the character's habiliments, and no longer points at the character. One part
  // left behind would have it both worn and lying about.
  EXPECT_EQ(kid->Clothes(), second);
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_TRUE(room->allDatas.ContainsKey("suitA")) << "back in the room's tables";
  EXPECT_FALSE(kid->habiliments.ContainsKey("suitA"));
  EXPECT_EQ(first->character.get(), nullptr);

  // An outfit the table does not know is dropped and takes nothing off.
  ClothesComponent* odd = Outfit("odd", "no such outfit", {0.2f, 0, 0});
  // The name is looked up in items->clothes, where only "uniform" exists. A failed lookup must
  // come before the old outfit is taken off, or the kid would end up with nothing on.
  odd->TouchUp();
  EXPECT_EQ(kid->Clothes(), second);
  EXPECT_TRUE(odd->gameObject()->activeSelf());
}

TEST_F(DressTest, TwoCharactersInReachTheFirstOfTheRosterIsDressed) {
  CharacterComponent* other = Ready(MakeCharacter("Other"));
  other->transform()->SetPosition({0.3f, 0, 0});
  items->roster = {other, kid};
  // At x = 0.15 the outfit lies about 0.15 from the kid and from the other at 0.3, well within
  // 0.5. Distance does not settle it, so the roster order {other, kid} does.
  ClothesComponent* outfit = Outfit("suit", "uniform", {0.15f, 0, 0});
  outfit->TouchUp();
  EXPECT_EQ(other->Clothes(), outfit);
  EXPECT_EQ(kid->Clothes(), nullptr);
}

TEST_F(DressTest, PlacementTableLookups) {
  auto* data = AccessoryDataManager::Instance();
  // Id 1 appears twice on purpose. The first row has only "Kid", so asking for "Other" must miss
  // even though the second row has that name.
  data->Parse(AccessoryType::Hat, R"([
    {"id": 1, "infos": {"Kid": {"name": "cap", "localScale": 0.8, "localPosition": {"x": 0.1, "y": 0.2, "z": 0}}}},
    {"id": 1, "infos": {"Other": {"name": "cap", "localScale": 2}}},
    {"id": 2, "infos": {}}
  ])");
  // Neither an empty array nor broken text may throw out of Parse; lookups in such a table simply
  // miss.
  data->Parse(AccessoryType::Eyeglass, "[]");
  data->Parse(AccessoryType::Cape, "[{broken");
  struct Case { const char* what; AccessoryType type; int id; const char* who; bool found; float scale; };
  const Case cases[] = {
      {"a row for the character", AccessoryType::Hat, 1, "Kid", true, 0.8f},
      {"only the first row of an id counts", AccessoryType::Hat, 1, "Other", false, 0},
      {"no entry for the character", AccessoryType::Hat, 2, "Kid", false, 0},
      {"no row of that id", AccessoryType::Hat, 9, "Kid", false, 0},
      {"a table too short to read", AccessoryType::Eyeglass, 1, "Kid", false, 0},
      {"an unreadable table", AccessoryType::Cape, 1, "Kid", false, 0},
  };
  for (const auto& k : cases) {
    Rindle::Model::AccInfoOfCharacter info;
    // Starting from 5 shows that a miss also writes to the result: the scale must come back as 0,
    // not be left at what the caller had.
    info.localScale = 5;
    EXPECT_EQ(data->TryGetInfoOfCharacter(k.type, k.id, k.who, info), k.found) << k.what;
    EXPECT_FLOAT_EQ(info.localScale, k.scale) << k.what;
  }
}

TEST_F(DressTest, AnAccessoryIsWornAtItsTablePlacementOrPlainlyWithoutOne) {
  AccessoryDataManager::Instance()->Parse(
      AccessoryType::Necklace,
      R"([{"id": 1, "infos": {"Kid": {"localScale": 0.5, "localPosition": {"x": 0.1, "y": -0.1, "z": 0}}}}])");
  // The necklace point is at (0, 1.2).
  TestAccessory* listed = MakeAccessory("necklace1", AccessoryType::Necklace, {0, 1.2f, 0});
  listed->id = 1;
  listed->data->canDrag = true;
  // The row's offset is added to the necklace point: x is 0 + 0.1 = 0.1 and y is 1.2 - 0.1 = 1.1.
  // The scale of 0.5 is taken from the row as it is.
  listed->TouchUp();
  EXPECT_EQ(listed->character.get(), kid);
  EXPECT_NEAR(listed->Scale(), 0.5f, 1e-5);
  EXPECT_NEAR(listed->transform()->localPosition().x, 0.1f, 1e-5);
  EXPECT_NEAR(listed->transform()->localPosition().y, 1.1f, 1e-5);
  EXPECT_EQ(listed->SortingOrder(), 0);

  // Without a row it is still seen and can be taken off again.
  TestAccessory* unlisted = MakeAccessory("necklace2", AccessoryType::Necklace, {0, 1.2f, 0});
  // No row has id 7, so the necklace keeps scale 1 and sits on the bare point at y 1.2.
  unlisted->id = 7;
  unlisted->data->canDrag = true;
  unlisted->TouchUp();
  EXPECT_EQ(unlisted->character.get(), kid);
  EXPECT_NEAR(unlisted->Scale(), 1.0f, 1e-5);
  EXPECT_NEAR(unlisted->transform()->localPosition().y, 1.2f, 1e-5);
  // Picking it up is what takes it off: the link to the character goes, and the room's table has
  // it again.
  unlisted->TouchDown();
  EXPECT_EQ(unlisted->character.get(), nullptr);
  EXPECT_FALSE(kid->habiliments.ContainsKey("necklace2"));
  EXPECT_TRUE(room->allDatas.ContainsKey("necklace2"));
}

TEST_F(DressTest, ANecklaceTravelsInTheCharacterRecordAndComesBack) {
  TestAccessory* necklace = MakeAccessory("necklace", AccessoryType::Necklace, {0, 1.2f, 0});
  necklace->data->canDrag = true;
  // Without the leading "Prefabs/" and the extension, this is the prefab registered in SetUp.
  necklace->data->abPath = "Test/Necklace";
  necklace->TouchUp();
  ASSERT_EQ(necklace->character.get(), kid);
  // SaveData writes the worn accessories into the character's own jObject, so the record is read
  // only after this call.
  kid->SaveData();
  const JObject saved = kid->jObject;
  ASSERT_TRUE(saved.contains(CharacterComponent::ACCESSORIES_KEY));
  ASSERT_EQ(saved[CharacterComponent::ACCESSORIES_KEY].size(), 1u);
  EXPECT_EQ(saved[CharacterComponent::ACCESSORIES_KEY][0]["instanceId"], "necklace");
  // The type is stored as a number; 0 must come back as Necklace below.
  EXPECT_EQ(saved[CharacterComponent::ACCESSORIES_KEY][0]["accessoryType"], 0);

  // The same record in a new run: the necklace is on the character again.
  JObject record = saved;
  // Only the character gets a new id. The accessory entry keeps "necklace", which is the key
  // searched for in habiliments.
  record["instanceId"] = "Again";
  CharacterComponent* again = Ready(MakeCharacter("Again", record));
  // The necklace is built from a prefab, which needs some frames to arrive, so it is not looked
  // for at once.
  Run(5);
  BaseComponent* worn = nullptr;
  for (auto& [id, ref] : again->habiliments)
    if (id == "necklace") worn = ref.get();
  ASSERT_NE(worn, nullptr);
  auto* restored = dynamic_cast<AccessoryComponent*>(worn);
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->character.get(), again);
  EXPECT_EQ(restored->accessoryType, AccessoryType::Necklace);
  EXPECT_EQ(restored->transform()->parent(), again->transform());
  // The placement tables are empty in this test, so both necklaces rest on the bare point and
  // their heights must agree.
  EXPECT_NEAR(restored->transform()->localPosition().y, necklace->transform()->localPosition().y, 1e-4);
}

TEST_F(DressTest, ANecklacePushesWhatTheHeadCarriesOffAndOnlyFourPicturesChangeTheLook) {
  auto* head = kid->GetHead();
  ASSERT_NE(head, nullptr);
  auto* basket = MakeObject("basket", ComponentType::Basket, {0, 2.2f, 0});
  room->allDatas.Set("basket", basket->data);
  room->allComponets.Set("basket", engine::Ref<BaseComponent>(basket));
  room->allJObjectDatas.Set("basket", basket->jObject);
  // The basket has to be carried by the head first, or its missing parent at the end would prove
  // nothing.
  head->ComeIn(basket);
  ASSERT_NE(basket->transform()->parent(), nullptr);
  TestAccessory* necklace = MakeAccessory("necklace", AccessoryType::Necklace, {0.3f, 1.2f, 0});
  necklace->data->canDrag = true;
  necklace->TouchUp();
  EXPECT_EQ(necklace->character.get(), kid);
  EXPECT_EQ(basket->transform()->parent(), nullptr) << "the basket left the head";
  EXPECT_EQ(basket->sorted, 1) << "and was placed by the drop search";

  // The pick-up look is the fourth picture; with three there is none to show.
  struct Case { int pictures; int shown; };
  // With three pictures the look stays at index 0; with four it changes to index 3. The hats lie
  // at x = 9, far from the kid.
  for (const Case k : {Case{3, 0}, Case{4, 3}}) {
    TestAccessory* a = MakeAccessory("hat" + std::to_string(k.pictures), AccessoryType::Hat, {9, 0, 0});
    a->data->canDrag = true;
    auto* r = a->gameObject()->AddComponent<engine::SpriteRenderer>();
    for (int i = 0; i < k.pictures; ++i) a->sprites.push_back(engine::Sprite::CreatePlaceholder("p" + std::to_string(i), {10, 10}));
    // The pictures are pushed in by hand, not loaded, so the state is set to match. Showing
    // picture 0 first makes a change visible.
    a->loadedState = Rindle::Component::Loaded::Completed;
    r->SetSprite(a->sprites[0]);
    a->TouchDown();
    EXPECT_EQ(r->sprite(), a->sprites[static_cast<size_t>(k.shown)]) << k.pictures << " pictures";
  }
}

}  // namespace
}  // namespace items_test
