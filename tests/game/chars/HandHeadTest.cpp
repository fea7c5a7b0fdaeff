/*
 * Checks how a character's hands and head accept, hold and release objects, and how the table of
 * hand poses is read and searched. CanComeIn answers whether a drop would be taken, while ComeIn
 * and ComeOut move an object between its holder and the room's three tables, so the tests look at
 * both sides of a move. SetUp builds a character, runs it past Init and loads a small pose table.
 * A hand or head holds one object, and a second one sends the first back to the room.
 */
#include <cmath>

#include "engine/log/Log.h"
#include "game/chars/CharsFixture.h"

namespace chars_test {
namespace {

using Rindle::Other::Querier;

// The sides differ so that mixing up the hands shows. The book leaves out angle, scale and flips,
// so it also covers entries with missing fields.
constexpr const char* kPoses = R"([
  {"name": "cup", "left": {"localPos": {"x": 0.1, "y": 0.2, "z": 0.3}, "localEuler": 30, "scale": 2, "flipX": true, "flipY": false},
                  "right": {"localPos": {"x": -0.1, "y": 0.2, "z": 0}, "localEuler": -30, "scale": 3, "flipX": false, "flipY": true}},
  {"name": "book", "left": {"localPos": {"x": 0, "y": 0.5, "z": 0}}, "right": {"localPos": {"x": 0, "y": -0.5, "z": 0}}}
])";

class HandHeadTest : public CharsFixture {
 protected:
  // The base set-up comes first because it registers the types and installs the room and services.
  // Ready then runs the frames that include Init before the hands and head are fetched. The pose
  // table is read anew for each test because tests below replace it in the shared Querier.
  void SetUp() override {
    CharsFixture::SetUp();
    character = Ready(MakeCharacter());
    left = character->LeftHand();
    right = character->RightHand();
    head = character->GetHead();
    ASSERT_TRUE(left && right && head);
    Querier::Instance()->Read(kPoses);
  }
  // An object in the room's tables, as a room object is before it is picked up.
  TestObject* RoomObject(const std::string& id, ComponentType kind, engine::Vector3 pos, engine::Vector3 size = {0.4f, 0.4f, 1}) {
    TestObject* o = MakeObject(id, kind, pos, size);
    // MakeObject leaves the room's tables alone. Without these entries, a check that a held object
    // has left the tables would pass for nothing.
    room->allDatas.Set(id, o->data);
    room->allComponets.Set(id, engine::Ref<BaseComponent>(o));
    room->allJObjectDatas.Set(id, o->jObject);
    return o;
  }
  bool InRoom(const std::string& id) const {
    return room->allDatas.ContainsKey(id) && room->allComponets.ContainsKey(id) && room->allJObjectDatas.ContainsKey(id);
  }
  static float Z(engine::Transform* t) {
    // Angles above 180 become negative, so a pose of -30 that reads back as 330 gives 330 - 360 =
    // -30 again.
    float z = t->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  CharacterComponent* character = nullptr;
  Hand* left = nullptr;
  Hand* right = nullptr;
  Head* head = nullptr;
};

// The ids are the character's name followed by the part, so Kid gives KidHead. A hand stays at
// order 0 even after SetOrder(5).
TEST_F(HandHeadTest, HandAndHeadRecords) {
  EXPECT_EQ(head->data->name, "head");
  EXPECT_EQ(head->data->instanceId, "KidHead");
  EXPECT_EQ(left->data->instanceId, "KidLeftHand");
  EXPECT_TRUE(left->isLeft());
  EXPECT_EQ(right->data->instanceId, "KidRightHand");
  EXPECT_FALSE(right->isLeft());
  ASSERT_EQ(character->allContainers().size(), 3u);
  EXPECT_EQ(character->allContainers()[0], static_cast<Rindle::Component::Container::IContainer*>(head));
  EXPECT_EQ(left->order(), 0);
  left->SetOrder(5);
  EXPECT_EQ(left->order(), 0);
  EXPECT_EQ(left->allowTypes.size(), 17u);
  EXPECT_EQ(head->allowTypes.size(), 16u);
}

TEST_F(HandHeadTest, HandAcceptance) {
  // The left hand is at (-1, 0).
  struct Case { const char* what; ComponentType kind; engine::Vector3 pos; bool accepted; };
  // Reach is the straight-line distance in x and y, and ends between 0.69 and 0.70. An offset of
  // (0.4, 0.4) is about 0.57 and passes, while (0.5, 0.5) is about 0.71 and fails.
  const Case cases[] = {
      {"0.69 away", ComponentType::Food, {-1 + 0.69f, 0, 0}, true},
      {"0.70 away", ComponentType::Food, {-1 + 0.70f, 0, 0}, false},
      {"diagonal 0.57", ComponentType::Cup, {-0.6f, 0.4f, 0}, true},
      {"diagonal 0.71", ComponentType::Cup, {-0.5f, 0.5f, 0}, false},
      {"depth does not count", ComponentType::Book, {-1, 0.3f, 9}, true},
      {"an animal", ComponentType::Animals, {-1, 0, 0}, true},
      {"a kind hands refuse", ComponentType::Human, {-1, 0, 0}, false},
  };
  for (const auto& k : cases) {
    TestObject* o = MakeObject(std::string("o_") + k.what, k.kind, k.pos);
    EXPECT_EQ(left->CanComeIn(o), k.accepted) << k.what;
  }
  TestObject* o = MakeObject("came_from_hand", ComponentType::Food, {-1, 0, 0});
  // The object lies right at the hand and is of an accepted kind, so the refusal comes from this
  // entry.
  o->lastContainers.emplace_back(left);
  EXPECT_FALSE(left->CanComeIn(o)) << "the hand it just left";
  EXPECT_FALSE(left->CanComeIn(character)) << "its own character";
}

TEST_F(HandHeadTest, HeadAcceptance) {
  // The head's range is x -0.5..0.5, y 1.5..2.5; objects are 0.4 boxes unless said.
  struct Case { const char* what; ComponentType kind; engine::Vector3 pos; engine::Vector3 size; bool accepted; };
  // Height is judged by the bottom edge: a 0.4 box at y 1.6 has its bottom at 1.4, below 1.5, and
  // is refused. Sideways an overlap is enough: a box at x 0.6 starts at 0.4 and passes, but one at
  // 1.0 starts at 0.8 and fails.
  const Case cases[] = {
      {"resting on the head", ComponentType::Basket, {0, 1.8f, 0}, {0.4f, 0.4f, 1}, true},
      {"an animal", ComponentType::Animals, {0, 1.8f, 0}, {0.4f, 0.4f, 1}, false},
      {"wider than the head", ComponentType::Basket, {0, 1.8f, 0}, {1.2f, 0.4f, 1}, false},
      {"bottom below the range", ComponentType::Basket, {0, 1.6f, 0}, {0.4f, 0.4f, 1}, false},
      {"bottom 1.9 above", ComponentType::Basket, {0, 3.6f, 0}, {0.4f, 0.4f, 1}, true},
      {"bottom 2.1 above", ComponentType::Basket, {0, 3.8f, 0}, {0.4f, 0.4f, 1}, false},
      {"beside the head", ComponentType::Basket, {1.0f, 1.8f, 0}, {0.4f, 0.4f, 1}, false},
      {"overlapping the edge", ComponentType::Basket, {0.6f, 1.8f, 0}, {0.4f, 0.4f, 1}, true},
  };
  for (const auto& k : cases) {
    TestObject* o = MakeObject(std::string("h_") + k.what, k.kind, k.pos, k.size);
    EXPECT_EQ(head->CanComeIn(o), k.accepted) << k.what;
  }
  TestObject* hat = MakeObject("h_parked", ComponentType::Basket, {0, 1.8f, 0});
  character->data->onScroll = true;
  EXPECT_FALSE(head->CanComeIn(hat)) << "a character in the drawer takes nothing on its head";
  EXPECT_TRUE(left->CanComeIn(MakeObject("h_parked_hand", ComponentType::Food, {-1, 0, 0})));
}

TEST_F(HandHeadTest, HandTakesThePoseOfTheObjectsName) {
  struct Case { const char* what; Hand* hand; const char* name; engine::Vector3 local; float euler; bool flipX, flipY; };
  // The expected z is the pose's z less 0.5, so 0.3 becomes -0.2. An object without a pose gets
  // the same shift from 0.
  const Case cases[] = {
      {"left pose", left, "cup", {0.1f, 0.2f, -0.2f}, 30, true, false},
      {"right pose", right, "cup", {-0.1f, 0.2f, -0.5f}, -30, false, true},
      {"not in the table", left, "stone", {0, 0, -0.5f}, 0, false, false},
  };
  int n = 0;
  for (const auto& k : cases) {
    // The number keeps the ids apart while two cases share the name cup. The pose is then found by
    // data->name, and Items by the id.
    const std::string id = std::string(k.name) + std::to_string(n++);
    TestObject* o = RoomObject(id, ComponentType::Cup, k.hand->transform()->position());
    o->data->name = k.name;
    k.hand->ComeIn(o);
    const engine::Vector3 lp = o->transform()->localPosition();
    EXPECT_NEAR(lp.x, k.local.x, 1e-4) << k.what;
    EXPECT_NEAR(lp.y, k.local.y, 1e-4) << k.what;
    EXPECT_NEAR(lp.z, k.local.z, 1e-4) << k.what;
    EXPECT_NEAR(Z(o->transform()), k.euler, 1e-3) << k.what;
    EXPECT_EQ(o->data->flipX, k.flipX) << k.what;
    EXPECT_EQ(o->data->flipY, k.flipY) << k.what;
    EXPECT_FLOAT_EQ(o->transform()->localScale().x, 1) << k.what << ": the pose's scale is not applied";
    EXPECT_EQ(o->parent(), k.hand) << k.what;
    EXPECT_EQ(o->container(), k.hand) << k.what;
    EXPECT_TRUE(k.hand->Items().ContainsKey(id)) << k.what;
    EXPECT_FALSE(InRoom(id)) << k.what << ": a held object leaves the room's tables";
    EXPECT_TRUE(o->hasQuote) << k.what;
    // The last case uses the left hand again, so it must be empty or its new object would push
    // this one out.
    k.hand->ComeOut(id);
  }
}

TEST_F(HandHeadTest, SecondObjectPushesTheFirstIntoTheRoom) {
  TestObject* first = RoomObject("apple", ComponentType::Food, {-1, 0, 0});
  TestObject* second = RoomObject("cup", ComponentType::Cup, {-1, 0, 0});
  left->ComeIn(first);
  // This call alone releases the apple, returns it to the tables and sorts it once; the test makes
  // no ComeOut call.
  left->ComeIn(second);
  EXPECT_EQ(first->sorted, 1);
  EXPECT_EQ(first->container(), nullptr);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(first->transform()->parent(), nullptr);
  EXPECT_TRUE(InRoom("apple"));
  EXPECT_FALSE(first->hasQuote);
  EXPECT_FALSE(left->Items().ContainsKey("apple"));
  EXPECT_TRUE(left->Items().ContainsKey("cup"));
  EXPECT_NEAR(second->transform()->localPosition().z, -0.2f, 1e-4);
  EXPECT_EQ(left->HeldObjects(), std::vector<BaseComponent*>{second});
}

TEST_F(HandHeadTest, ReleaseClearsPoseAndKeysNotHeldDoNothing) {
  TestObject* cup = RoomObject("cup", ComponentType::Cup, {-1, 0, 0});
  std::vector<BaseComponent*> out;
  left->onComeOut.AddListener(Rindle::NuboAction<BaseComponent*>([&](BaseComponent* c) { out.push_back(c); }));
  left->ComeIn(cup);
  left->ComeOut("nothing");
  EXPECT_TRUE(left->Items().ContainsKey("cup"));
  EXPECT_TRUE(out.empty());
  left->ComeOut("cup");
  EXPECT_EQ(out, std::vector<BaseComponent*>{cup});
  // The left pose had set flipX and an angle of 30, so these checks show that release undoes both.
  EXPECT_FALSE(cup->data->flipX);
  EXPECT_NEAR(Z(cup->transform()), 0, 1e-3);
  EXPECT_EQ(cup->transform()->parent(), nullptr);
  EXPECT_EQ(cup->data->containerId, "null");
  EXPECT_TRUE(InRoom("cup"));
}

TEST_F(HandHeadTest, HeadPutsTheObjectOnTopAndPushesAWornHatOff) {
  TestAccessory* hat = MakeAccessory("hat", Rindle::Component::AccessoryType::Hat, {0, 2.6f, 0});
  character->ChangeAccessory(hat);
  ASSERT_EQ(character->Hat(), hat);
  ASSERT_TRUE(character->habiliments.ContainsKey("hat"));

  TestObject* basket = RoomObject("basket", ComponentType::Basket, {0, 2.2f, 0});
  head->ComeIn(basket);
  EXPECT_EQ(character->Hat(), nullptr);
  EXPECT_FALSE(character->habiliments.ContainsKey("hat"));
  EXPECT_TRUE(InRoom("hat")) << "the hat is the room's again";
  EXPECT_EQ(hat->sorted, 1);
  EXPECT_NE(hat->transform()->parent(), character->transform());
  // Bottom of the basket on the top of the head's range, a little towards the viewer.
  const engine::Vector3 lp = basket->transform()->localPosition();
  EXPECT_NEAR(lp.x, 0, 1e-4);
  EXPECT_NEAR(lp.z, -0.2f, 1e-4);
  // The basket is 0.4 high, so its centre less 0.2 is its bottom, which must meet the range's top
  // at 2 + 0.5 = 2.5. No frame has run since ComeIn, so the position is already final although a
  // move tween exists.
  EXPECT_NEAR(basket->transform()->position().y - 0.2f, 2.5f, 1e-3);
  EXPECT_TRUE(basket->MoveTween());
  EXPECT_FALSE(InRoom("basket"));

  // The basket must still be on the head here, since the saved head list is expected to contain
  // it.
  character->SaveData();
  EXPECT_TRUE(character->jObject["HatJson"].is_null());
  ASSERT_EQ(character->jObject["head"].size(), 1u);
  EXPECT_EQ(character->jObject["head"][0]["instanceId"], "basket");

  head->ComeOut("basket");
  EXPECT_TRUE(InRoom("basket"));
  EXPECT_FALSE(basket->hasQuote);
}

TEST_F(HandHeadTest, SecondThingOnTheHeadPushesTheFirstOff) {
  TestObject* a = RoomObject("a", ComponentType::Basket, {0, 2.2f, 0});
  TestObject* b = RoomObject("b", ComponentType::Basket, {0, 2.2f, 0});
  head->ComeIn(a);
  head->ComeIn(b);
  EXPECT_EQ(a->sorted, 1);
  EXPECT_TRUE(InRoom("a"));
  EXPECT_FALSE(head->Items().ContainsKey("a"));
  EXPECT_TRUE(head->Items().ContainsKey("b"));
}

TEST_F(HandHeadTest, PoseTableLookups) {
  Querier* q = Querier::Instance();
  EXPECT_FLOAT_EQ(q->QuerierHandInfo("book").left.localPos.y, 0.5f);
  // Comparing addresses tells a miss, which returns the shared default object, from a found pose
  // that merely holds default values.
  EXPECT_EQ(&q->QuerierHandInfo("Book"), &Rindle::Model::HandInfo::DefaultInfo()) << "names match exactly";
  struct Case { const char* what; const char* text; };
  const Case broken[] = {
      {"empty", ""}, {"too short", "[]"}, {"not JSON", "[{oops"},
      {"wrong value type", R"([{"name": "cup", "left": {"scale": "big"}}, {"name": "b"}])"},
  };
  for (const auto& k : broken) {
    // SetUp's table had a cup, so the first broken text also shows that old poses do not survive a
    // failed read. A wrong type in scale costs the cup its whole pose.
    q->Read(k.text);
    const auto& info = q->QuerierHandInfo("cup");
    EXPECT_EQ(&info, &Rindle::Model::HandInfo::DefaultInfo()) << k.what;
  }
  // A table of a single pose is a table.
  q->Read(R"([{"name": "cup", "left": {"localPos": {"x": 0.25, "y": 0, "z": 0}}}])");
  EXPECT_FLOAT_EQ(q->QuerierHandInfo("cup").left.localPos.x, 0.25f);
  const auto& d = Rindle::Model::HandInfo::DefaultInfo();
  EXPECT_FLOAT_EQ(d.left.scale, 1);
  EXPECT_FALSE(d.right.flipX);
  EXPECT_EQ(d.ToString(), "Rindle.Model.HandInfo Name:");
}

TEST_F(HandHeadTest, ShippedPoseTableReads) {
  Querier* q = Querier::Instance();
  q->Init();
  ASSERT_TRUE(q->toHandInfos.has_value());
  EXPECT_GE(q->toHandInfos->size(), 2u);
}

}  // namespace
}  // namespace chars_test
