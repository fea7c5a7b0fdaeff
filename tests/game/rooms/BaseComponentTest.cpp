// Reading, applying and writing an object's record, and its one completion per load.
#include "RoomFixture.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace rooms_test {
namespace {

using Rindle::Component::Loaded;

class BaseComponentTest : public RoomTest {
 protected:
  // Reads the record but does not call Init, so no sprites are requested. jObject has to be set
  // before GetData, which takes its values from there.
  RoomObject* Make(const JObject& record) {
    auto* go = engine::GameObject::Create("obj");
    auto* c = go->AddComponent<RoomObject>();
    c->jObject = record;
    c->GetData();
    return c;
  }
};

TEST_F(BaseComponentTest, HumanRecordsAreAlwaysQuoted) {
  // A null hQ means that the key is absent, which is not the same as false in the record. Kind 1
  // gives true in both rows; kind 0 follows the key and takes an absent one as false.
  struct Case {
    int kind;
    const char* hQ;
    bool quoted;
  } cases[] = {{1, "false", true}, {1, nullptr, true}, {0, "true", true}, {0, "false", false}, {0, nullptr, false}};
  for (auto& c : cases) {
    JObject r = Record("a", "A", c.kind);
    if (c.hQ) {
      r["hQ"] = JObject::parse(c.hQ);
    } else {
      r.erase("hQ");
    }
    EXPECT_EQ(Make(r)->hasQuote, c.quoted) << c.kind << " " << (c.hQ ? c.hQ : "absent");
  }
}

TEST_F(BaseComponentTest, StartEulerAppliesWhenItRoundsUpToNonZero) {
  struct Case {
    float startEuler;
    float expected;
  } cases[] = {{0.5f, 0.5f}, {-0.5f, 12.0f}, {0.0f, 12.0f}, {30.0f, 30.0f}, {-1.5f, -1.5f}};
  for (auto& c : cases) {
    JObject r = Record("a", "A");
    r["eulerAngles"] = 12.0;
    r["startEuler"] = c.startEuler;
    auto* go = engine::GameObject::Create("obj");
    go->transform()->SetEulerAngles({0, 0, 12});
    auto* o = go->AddComponent<RoomObject>();
    o->jObject = r;
    o->GetData();
    // Angles may come back a full turn away: 358.5 against -1.5 differs by 360, and the remainder
    // makes that 0.
    EXPECT_NEAR(std::remainder(o->EulerAngles() - c.expected, 360.0f), 0.0f, 1e-3f) << c.startEuler;
  }
}

TEST_F(BaseComponentTest, ACharacterInTheDrawerKeepsScaleOneInItsRecord) {
  JObject r = Record("小明", "Character/小明", 1);
  r["onScroll"] = true;
  auto* c = Make(r);
  c->data->onScroll = true;
  c->SetScale(100);
  EXPECT_EQ(c->transform()->localScale().x, 100.0f);
  // The transform takes the scale of 100, but the data keeps 1 while the character is in the
  // drawer, so the enlarged size doesn't reach the record.
  EXPECT_EQ(c->data->localScale, 1.0f);
  c->SaveData();
  EXPECT_EQ(c->jObject["localScale"], 1);
  // The comparison above would accept 1.0 as well, so the number's type is checked separately.
  EXPECT_TRUE(c->jObject["localScale"].is_number_integer());
}

TEST_F(BaseComponentTest, SaveWritesTheLivePlacementAndParentLinks) {
  auto* never = Make(Record("never", "A"));
  auto* released = Make(Record("released", "A"));
  auto* holder = Make(Record("holder", "A"));
  released->SetParentComponent(holder);
  released->SetParentComponent(nullptr);
  released->SetContainer(nullptr);
  never->transform()->SetLocalPosition({4, 5, 6});
  never->SaveData();
  released->SaveData();
  EXPECT_EQ(never->jObject["parentId"], "");
  EXPECT_EQ(never->jObject["containerId"], "");
  // A link that was explicitly cleared is written as the text "null", one that was never set as an
  // empty string. Both are strings, not a JSON null.
  EXPECT_EQ(released->jObject["parentId"], "null");
  EXPECT_EQ(released->jObject["containerId"], "null");
  // The live local position, not the record's.
  EXPECT_EQ(never->jObject["localPositionX"], 4.0);
  EXPECT_EQ(never->jObject["localPositionZ"], 6.0);
}

TEST_F(BaseComponentTest, InitNamesTheObjectAndAnEmptySpriteListCompletesAtOnce) {
  JObject r = Record("Restaurant_Cup_3", "A");
  r["name"] = "杯子";
  r["layer"] = 5;
  r["sortingOrder"] = 9;
  auto* c = Make(r);
  int raised = 0;
  // Added before Init because an empty sprite list completes inside that call; a listener added
  // later would miss the event.
  c->loadedCompleted.AddListener([&] { ++raised; });
  c->Init();
  EXPECT_EQ(c->gameObject()->name(), "杯子Restaurant_Cup_3");
  EXPECT_EQ(c->name, "杯子");
  EXPECT_EQ(c->gameObject()->layer(), 5);
  EXPECT_EQ(c->SortingOrder(), 9);
  EXPECT_EQ(c->lastOrder, 9);
  EXPECT_EQ(raised, 1);  // before Init returned
  EXPECT_EQ(c->loadedState, Loaded::Completed);
  c->LoadAssets();
  c->Init();
  engine::FrameLoop::RunFrames(3);
  EXPECT_EQ(raised, 1);
}

TEST_F(BaseComponentTest, SpritesAnswerInRequestOrderAndCompleteOnceAfterTheLast) {
  JObject r = Record("a", "A");
  r["spritesJArray"] = JObject::parse(R"(["Atlas/none_a", "Atlas/none_b"])");
  auto* c = Make(r);
  int raised = 0;
  c->loadedCompleted.AddListener([&] { ++raised; });
  c->Init();
  EXPECT_EQ(c->loadedState, Loaded::Loading);
  EXPECT_EQ(raised, 0);
  // The loader answers one request a frame, so two sprites need two frames. After the first frame
  // one answer is still due and nothing may be raised.
  engine::FrameLoop::RunFrame();
  EXPECT_EQ(raised, 0);
  engine::FrameLoop::RunFrame();
  // Missing pictures give empty entries; the load still completes.
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(c->loadedState, Loaded::Completed);
  ASSERT_EQ(c->sprites.size(), 2u);
  EXPECT_EQ(c->sprites[0], nullptr);
  engine::FrameLoop::RunFrames(3);
  EXPECT_EQ(raised, 1);
}

TEST_F(BaseComponentTest, TheFirstSpriteIsShownAndSizesTheBox) {
  auto a = engine::Sprite::CreatePlaceholder("A", {200, 100});
  auto b = engine::Sprite::CreatePlaceholder("B", {50, 50});
  services->sprites = {{"Atlas/A", a}, {"Atlas/B", b}};
  auto* go = engine::GameObject::Create("obj");
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  auto* box = go->AddComponent<engine::BoxCollider>();
  auto* c = go->AddComponent<RoomObject>();
  JObject r = Record("a", "A");
  r["spritesJArray"] = JObject::parse(R"(["Atlas/A", "Atlas/B"])");
  c->jObject = r;
  c->GetData();
  c->Init();
  services->DeliverSprites();
  EXPECT_EQ(renderer->sprite(), a);
  EXPECT_EQ(c->sprites, (std::vector<std::shared_ptr<engine::Sprite>>{a, b}));
  // The 200 x 100 picture gives a box of 2 x 1, that is 100 pixels to a unit. Height and width
  // follow from it, and the place point lies half the height below the centre, at -0.5.
  EXPECT_FLOAT_EQ(box->size().x, 2.0f);
  EXPECT_FLOAT_EQ(box->size().y, 1.0f);
  EXPECT_FLOAT_EQ(c->Hight().value(), 1.0f);
  EXPECT_FLOAT_EQ(c->Width().value(), 2.0f);
  engine::Vector3 place = c->PlacePoint();
  EXPECT_FLOAT_EQ(place.x, 0.0f);
  EXPECT_FLOAT_EQ(place.y, -0.5f);
  // A cached point wins over the child "PlacePoint"; without one the child's position is used.
  c->_placePoint.reset();
  engine::GameObject::Create("PlacePoint", go->transform())->transform()->SetLocalPosition({0, -2, 0});
  // Called after the child exists, so that it can be found; its -2 then serves as sort point as
  // well as place point.
  c->FindSortingPoint();
  EXPECT_FLOAT_EQ(c->PlacePoint().y, -2.0f);
  EXPECT_FLOAT_EQ(c->SortPoint().y, -2.0f);
}

TEST_F(BaseComponentTest, HightWithoutAnyBoundsLogsAndGivesNothing) {
  auto* c = Make(Record("a", "A"));
  // The object has neither renderer nor collider, so there is nothing to measure. Callers must
  // check the optional before they use its value.
  EXPECT_FALSE(c->Hight().has_value());
  EXPECT_TRUE(LoggedPart("没有一个可以获取数值的边界框！"));
}

TEST_F(BaseComponentTest, QueryOrderIsTheObjectThenAncestorsWithSortingGroups) {
  auto* a = Make(Record("a", "A"));
  auto* b = Make(Record("b", "A"));
  auto* top = Make(Record("top", "A"));
  a->data->clickWeight = 1;
  b->data->clickWeight = 2;
  top->data->clickWeight = 3;
  top->gameObject()->AddComponent<engine::SortingGroup>();
  top->gameObject()->GetComponent<engine::SortingGroup>()->SetSortingOrder(7);
  top->transform()->SetPosition({0, 0, 2});
  a->SetParentComponent(b);
  b->SetParentComponent(top);
  auto chain = a->QueryOrder();
  // The object itself comes first and the outermost ancestor last, the order in which ClickInfos
  // expects its elements. The middle parent has no sorting group and is left out, so weight 2 is
  // missing and weight 3 follows 1.
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0].weight, 1);
  EXPECT_EQ(chain[0].transform.get(), a->transform());
  EXPECT_EQ(chain[1].weight, 3);
  EXPECT_EQ(chain[1].order, 7);
  EXPECT_EQ(chain[1].z, 2.0f);
  EXPECT_EQ(chain[1].transform.get(), top->transform());
  // A parent loop in damaged records ends the walk instead of running forever.
  top->SetParentComponent(a);
  // The walk goes from a through b and top and meets a again, where it stops. The result still has
  // the object and the one grouped ancestor.
  EXPECT_EQ(a->QueryOrder().size(), 2u);
}

}  // namespace
}  // namespace rooms_test
