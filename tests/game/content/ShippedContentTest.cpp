// The shipped records, templates, roster and tables fit together: every record of a room names a
// template of a matching kind, references stay inside the room, every character has its template
// and animations, and the small tables parse.
#include <algorithm>
#include <map>
#include <set>
#include <typeinfo>

#include "ContentFixture.h"
#include "Scripts/Component/AccessoryComponent.h"
#include "Scripts/Component/Animals/AnimalsComponent.h"
#include "Scripts/Component/BookComonent.h"
#include "Scripts/Component/ButtonComponent.h"
#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/Character/Hand.h"
#include "Scripts/Component/ClothesComponent.h"
#include "Scripts/Component/Container/ChairContainer.h"
#include "Scripts/Component/Container/CommonContainer.h"
#include "Scripts/Component/Container/ContainerComponent.h"
#include "Scripts/Component/Container/DeskContainer.h"
#include "Scripts/Component/Container/DrinksMachineComponent.h"
#include "Scripts/Component/Container/EdgeContainer.h"
#include "Scripts/Component/Container/GroundContainer.h"
#include "Scripts/Component/Container/HangerContainer.h"
#include "Scripts/Component/Container/MatchedContainer.h"
#include "Scripts/Component/Container/PaintBucketContainer.h"
#include "Scripts/Component/Container/PlateContainer.h"
#include "Scripts/Component/Container/PointContainer.h"
#include "Scripts/Component/Container/RockingChairContainer.h"
#include "Scripts/Component/Container/SoilContainer.h"
#include "Scripts/Component/Container/TrashContainer.h"
#include "Scripts/Component/Container/Universal/UniversalContainer.h"
#include "Scripts/Component/CupComponent.h"
#include "Scripts/Component/FixedPositionComponent.h"
#include "Scripts/Component/FoodComponent.h"
#include "Scripts/Component/GroupComponent.h"
#include "Scripts/Component/LightComponent.h"
#include "Scripts/Component/MaskComponent.h"
#include "Scripts/Component/SunMoonComponent.h"
#include "Scripts/Model/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace content_test {
namespace {

using namespace Rindle::Component;
using namespace Rindle::Component::Container;
using Rindle::Model::ComponentType;

// Adds no state of its own, so each test here starts from whatever ContentTest sets up.
class ShippedContentTest : public ContentTest {};

// Kinds whose behaviour is fixed: a record of the kind must be built by this behaviour, or the
// drop search and the room set-ups would treat it as something it is not.
bool KindMatches(int kind, BaseComponent* c) {
  // The record stores its kind as a plain number, which is turned into the enum here. Each
  // dynamic_cast gives a null pointer when the behaviour is of another class, and that becomes
  // false on return. A class derived from the named one passes too.
  switch (static_cast<ComponentType>(kind)) {
    case ComponentType::Ground: return dynamic_cast<GroundContainer*>(c);
    case ComponentType::Desk: return dynamic_cast<DeskContainer*>(c);
    case ComponentType::Trash: return dynamic_cast<TrashContainer*>(c);
    case ComponentType::CommonContainer: return dynamic_cast<CommonContainer*>(c);
    case ComponentType::PointContatiner: return dynamic_cast<PointContainer*>(c);
    case ComponentType::Container_Lid: return dynamic_cast<MatchedContainer*>(c);
    case ComponentType::Cliff: return dynamic_cast<EdgeContainer*>(c);
    case ComponentType::Button: return dynamic_cast<ButtonComponent*>(c);
    case ComponentType::Group: return dynamic_cast<GroupComponent*>(c);
    case ComponentType::FixedPosition: return dynamic_cast<FixedPositionComponent*>(c);
    case ComponentType::Food: return dynamic_cast<FoodComponent*>(c);
    case ComponentType::Cup: return dynamic_cast<CupComponent*>(c);
    case ComponentType::Cloths: return dynamic_cast<ClothesComponent*>(c);
    case ComponentType::Accessory: return dynamic_cast<AccessoryComponent*>(c);
    case ComponentType::Book: return dynamic_cast<BookComonent*>(c);
    case ComponentType::Animals: return dynamic_cast<Animals::AnimalsComponent*>(c);
    case ComponentType::MoonAndSun: return dynamic_cast<SunMoonComponent*>(c);
    case ComponentType::Mask: return dynamic_cast<MaskComponent*>(c);
    case ComponentType::Chair: return dynamic_cast<ChairContainer*>(c);
    case ComponentType::RockingChair: return dynamic_cast<RockingChairContainer*>(c);
    case ComponentType::Soil: return dynamic_cast<SoilContainer*>(c);
    case ComponentType::UniversalContainer: return dynamic_cast<Universal::UniversalContainer*>(c);
    case ComponentType::Model: return dynamic_cast<HangerContainer*>(c);
    case ComponentType::PaintBucke: return dynamic_cast<PaintBucketContainer*>(c);
    case ComponentType::WaterDispenser: return dynamic_cast<DrinksMachineComponent*>(c);
    // A room record of this kind fails whatever behaviour its template carries. Characters are
    // listed in the humanInfo roster, which the next test checks.
    case ComponentType::Human: return false;
    // Kinds without a case pass unchecked, LidContainer for one, so a new kind whose class matters
    // needs its own case above.
    default: return true;
  }
}

// Works in two passes per room. The first builds each record's template and checks the object that
// comes out, while filling byId; the second follows the references. They can't be merged, because
// a record may name a parent that stands later in the list.
TEST_F(ShippedContentTest, EveryRoomRecordHasATemplateOfItsKindAndItsPictures) {
  for (const auto& room : RoomNames()) {
    SCOPED_TRACE(room);
    JObject records = ShippedJson("TextAsset/DefaultInfo/" + room);
    ASSERT_TRUE(records.is_array());
    // A lower bound, so a room may gain records without a change here.
    EXPECT_GE(records.size(), 9u);
    // Holds the records by instanceId for the second pass.
    std::map<std::string, JObject> byId;
    int containers = 0, draggable = 0, trash = 0;
    // Holds the names of the actual container classes, so two desks count as one entry while a
    // ground, a desk and a trash count as three.
    std::set<std::string> containerKinds;
    for (auto& r : records) {
      std::string id = r.at("instanceId");
      SCOPED_TRACE(id);
      // On a duplicate id emplace keeps the first record and reports false. The later one is still
      // checked in this pass but is missing from the second.
      EXPECT_TRUE(byId.emplace(id, r).second) << "duplicate instanceId";
      EXPECT_EQ(r.at("sceneName"), room);
      auto prefab = engine::Resources::Load<engine::GameObject>("Prefabs/" + r.at("abPath").get<std::string>());
      // A failed ASSERT leaves the whole test, so later records and rooms go unchecked. It is used
      // where the following lines would work on a null pointer; the EXPECT checks let the loop go
      // on.
      ASSERT_TRUE(prefab) << r.at("abPath");
      engine::GameObject* go = engine::Object::Instantiate(prefab.get());
      auto* c = go->GetComponent<BaseComponent>();
      ASSERT_NE(c, nullptr);
      // On failure the message shows the class that was really built, since typeid on a
      // dereferenced polymorphic pointer gives the dynamic type. That needs a non-null c, which
      // the line above ensures.
      EXPECT_TRUE(KindMatches(r.at("componetType"), c)) << typeid(*c).name();
      // Behaviours that are not containers give null here and skip the range check and the counts.
      if (auto* box = dynamic_cast<ContainerComponent*>(c)) {
        EXPECT_NE(box->collider2d(), nullptr) << "a container without a range takes nothing";
        ++containers;
        containerKinds.insert(typeid(*box).name());
        if (dynamic_cast<TrashContainer*>(box)) ++trash;
      }
      if (r.at("canDrag").get<bool>()) ++draggable;
      for (auto& path : r.at("spritesJArray"))
        EXPECT_TRUE(engine::Resources::Load<engine::Sprite>(path.get<std::string>())) << path;
      // The object is removed at once because no frame runs inside this loop, and a deferred
      // destroy would let the objects of all records pile up.
      engine::Object::DestroyImmediate(go);
    }
    EXPECT_GE(containerKinds.size(), 3u) << "ground and at least two other container kinds";
    // Exactly one, unlike the neighbouring lower bounds: a room without a trash fails, and so does
    // a room with two.
    EXPECT_EQ(trash, 1);
    EXPECT_GE(draggable, 3);
    (void)containers;

    // References stay inside the room: parents are records of the room, holders are containers,
    // and everything stands inside the room's width.
    for (auto& [id, r] : byId) {
      SCOPED_TRACE(id);
      std::string parent = r.at("parentId");
      std::string holder = r.at("containerId");
      // The ground is the root of the room. It must have no parent, and the checks below are
      // skipped for it because they look the parent up in byId.
      if (r.at("componetType") == static_cast<int>(ComponentType::Ground)) {
        EXPECT_TRUE(parent.empty());
        continue;
      }
      ASSERT_TRUE(byId.count(parent)) << "parent " << parent;
      // Only direct children of the ground are measured, as the position is local to the parent.
      // The ground record must therefore carry the id made of the room name and "_Ground". The
      // bound is inclusive on both sides: -13 and 13 pass, 13.5 fails.
      if (parent == room + "_Ground") {
        float x = r.at("localPositionX");
        EXPECT_LE(std::abs(x), 13.0f);
      }
      // An empty containerId means that nothing holds the record. It may still have a parent,
      // which was checked above.
      if (!holder.empty()) {
        EXPECT_EQ(holder, parent) << "held things are children of their holder";
        ASSERT_TRUE(byId.count(holder));
      }
      // The key is optional and is spelled this way in the data. A lid is referred to by its name
      // and not by its instanceId, so the whole room is searched for a LidContainer record with
      // that name.
      if (r.contains("lidnName")) {
        bool found = false;
        for (auto& [other, o] : byId)
          found |= o.at("name") == r.at("lidnName") && o.at("componetType") == static_cast<int>(ComponentType::LidContainer);
        EXPECT_TRUE(found) << "lid " << r.at("lidnName");
      }
    }
  }
}

// Takes each roster entry through the steps that bring a character to life: load the template,
// instantiate it, hand it the record and let it read its data. The skeleton under it is then
// checked for its animations and pictures.
TEST_F(ShippedContentTest, EveryCharacterHasItsTemplateAndTheAnimatorsAnimations) {
  JObject roster = ShippedJson("TextAsset/DefaultInfo/humanInfo");
  ASSERT_TRUE(roster.is_array());
  EXPECT_GE(roster.size(), 6u);
  std::set<std::string> ids;
  for (auto& element : roster) {
    std::string id = element.at("instanceId");
    SCOPED_TRACE(id);
    EXPECT_TRUE(ids.insert(id).second);
    // The folder comes from the record and the file name is the id. With the folder "Character"
    // this is the same path as the one loaded below.
    std::string path = "Prefabs/" + element.at("abFolder").get<std::string>() + "/" + id;
    auto prefab = engine::Resources::Load<engine::GameObject>(path);
    ASSERT_TRUE(prefab) << path;
    // The template used to re-create a lost character is the same one.
    EXPECT_TRUE(engine::Resources::Load<engine::GameObject>("Prefabs/Character/" + id));
    engine::GameObject* go = engine::Object::Instantiate(prefab.get());
    auto* kid = go->GetComponent<Character::CharacterComponent>();
    ASSERT_NE(kid, nullptr);
    // The record has to be set before GetData, as the checks that follow expect to find its id,
    // kind and drawer flag in data.
    kid->jObject = element;
    kid->GetData();
    EXPECT_EQ(kid->data->instanceId, id);
    EXPECT_EQ(kid->data->componetType, ComponentType::Human);
    EXPECT_TRUE(kid->data->onScroll) << "characters start in the drawer";
    // The skeleton is looked up by the child's name, so renaming that child in a template fails
    // here.
    engine::Transform* arm = go->transform()->Find("Armature");
    ASSERT_NE(arm, nullptr);
    auto* armature = arm->gameObject()->GetComponent<engine::ArmatureComponent>();
    ASSERT_NE(armature, nullptr);
    ASSERT_TRUE(armature->armatureData());
    // The names are compared as exact strings, and each character needs all four.
    for (const char* name : {"moren", "chi", "xiao", "shuijiao"})
      EXPECT_NE(armature->armatureData()->FindAnimation(name), nullptr) << name;
    // Each display entry of a slot is used as a resource path, so one missing picture in any slot
    // is reported under its own path.
    for (auto& slot : armature->armatureData()->slots())
      for (auto& display : slot.displays) EXPECT_TRUE(engine::Resources::Load<engine::Sprite>(display)) << display;
    engine::Object::DestroyImmediate(go);
  }
}

// Checks the two small tables. The pose table is also compared with the room records in both
// directions, so a renamed object shows up whichever side was changed.
TEST_F(ShippedContentTest, OutfitAndHandTablesParseAndNameRealThings) {
  JObject clothes = ShippedJson("TextAsset/DefaultInfo/ClothesInfo");
  ASSERT_TRUE(clothes.is_array());
  ASSERT_FALSE(clothes.empty());
  std::set<std::string> names;
  for (auto& e : clothes) {
    EXPECT_TRUE(names.insert(e.at("name").get<std::string>()).second);
    // Five parts times three axes give fifteen number keys per outfit, from "lefthandX" to
    // "bodyZ".
    for (const char* part : {"lefthand", "righthand", "leftleg", "rightleg", "body"})
      for (const char* axis : {"X", "Y", "Z"}) EXPECT_TRUE(e.at(std::string(part) + axis).is_number()) << part << axis;
  }

  // Every draggable thing a hand takes has its pose, and every pose names such a thing.
  const auto handKinds = Character::Hand::HandAllowTypes();
  // holdable is the part of draggable whose kind is in handKinds. Both hold names gathered over
  // all rooms, so an object found in two rooms counts once.
  std::set<std::string> draggable, holdable;
  for (const auto& room : RoomNames())
    for (auto& r : ShippedJson("TextAsset/DefaultInfo/" + room)) {
      if (!r.at("canDrag").get<bool>()) continue;
      std::string name = r.at("name");
      draggable.insert(name);
      auto kind = static_cast<ComponentType>(r.at("componetType").get<int>());
      if (std::find(handKinds.begin(), handKinds.end(), kind) != handKinds.end()) holdable.insert(name);
    }
  JObject hands = ShippedJson("TextAsset/HandQueryInfos");
  ASSERT_TRUE(hands.is_array());
  std::set<std::string> posed;
  for (auto& e : hands) {
    std::string name = e.at("name");
    posed.insert(name);
    // Tested against the wider set: a pose for a draggable thing of a kind outside handKinds is
    // accepted, while a pose for an unknown or fixed object is not.
    EXPECT_TRUE(draggable.count(name)) << name << " is no object a hand can be given";
    for (const char* side : {"left", "right"}) EXPECT_TRUE(e.at(side).at("localPos").at("y").is_number());
  }
  // The other direction uses the narrower set, so only things of the hand kinds are required to
  // have a pose.
  for (auto& name : holdable) EXPECT_TRUE(posed.count(name)) << name << " has no hand pose";
}

}  // namespace
}  // namespace content_test
