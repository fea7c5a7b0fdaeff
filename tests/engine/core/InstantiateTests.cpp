/*
 * Follows objects from JSON prefab to template to live copy. Holder has a field of each kind under
 * test and records its count when it wakes, which shows both the wake order and whether the fields
 * were filled in first. The tests then check that references inside a copied tree point into the
 * copy, that references to other objects are kept, that malformed values leave defaults behind
 * with a warning, and that templates resist being destroyed or moved.
 */
#include <cmath>

#include "KernelFixture.h"

namespace engine::test {
namespace {

// The prefab stores the number, so the order matters: 2 is Cup.
enum class Kind { None, Food, Cup };

struct Slot {
  std::string name;
  Vector2 offset;
  // Nested fields are reported with their full path, such as slots[0].name.
  void VisitFields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("offset", offset);
  }
};

class Holder : public Behaviour {
 public:
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  Vector3 target;
  Color tint = Color::white();
  Kind kind = Kind::None;
  std::vector<int> numbers;
  std::vector<Slot> slots;
  Ref<Transform> hand;
  Ref<GameObject> self;
  Ref<Holder> peer;
  std::vector<Ref<GameObject>> items;
  Ref<GameObject> outside;

  // The strings are the keys used in the prefab JSON; renaming one here breaks the assets that use
  // it.
  void VisitFields(FieldVisitor& v) override {
    v.Field("count", count);
    v.Field("speed", speed);
    v.Field("flag", flag);
    v.Field("label", label);
    v.Field("target", target);
    v.Field("tint", tint);
    v.Field("kind", kind);
    v.Field("numbers", numbers);
    v.Field("slots", slots);
    v.Field("hand", hand);
    v.Field("self", self);
    v.Field("peer", peer);
    v.Field("items", items);
    v.Field("outside", outside);
  }

 protected:
  // The count in the event tells a filled component from an empty one: "Body.Awake:7" is only
  // possible if the fields came first.
  void Awake() override { Events().push_back(gameObject()->name() + ".Awake:" + std::to_string(count)); }
};

class InstantiateTest : public KernelTest {
 protected:
  void SetUp() override {
    // Must come first: it creates the temporary assets folder that WriteAsset writes to.
    KernelTest::SetUp();
    // The list gives other names that assets may use. The prefab below uses both, and typeName()
    // still reports "Holder".
    Registry::Default().Register<Holder>("Holder", {"Rindle.Holder"});
    // Mixes valid data with things that cannot be resolved: the component type Ghost, the path
    // Nowhere and the key speedTypo. Loading has to go on past them. Body also shows that a field
    // may stand directly beside "type" instead of inside "fields".
    WriteAsset("Resources/Prefabs/Character.json", R"({
      "name": "Character", "tag": "Player", "layer": 8,
      "transform": {"position": [1, 2, 0], "scale": [2, 2, 1]},
      "components": [{"type": "Rindle.Holder", "fields": {
        "count": 3, "speed": 1.5, "flag": true, "label": "小明", "target": [1, 2, 3],
        "tint": "#FF000080", "kind": 2, "numbers": [4, 5, 6],
        "slots": [{"name": "left", "offset": [-1, 0]}, {"name": "right", "offset": {"x": 1, "y": 0}}],
        "hand": "Body/Hand", "self": "", "peer": "Body", "items": ["Body", "Body/Hand", "Nowhere"],
        "speedTypo": 99
      }}],
      "children": [
        {"name": "Body", "components": [{"type": "Holder", "count": 7}, {"type": "Ghost"}],
         "children": [{"name": "Hand", "active": false}]}
      ]
    })");
  }
};

TEST_F(InstantiateTest, TemplateCopiesCarryAuthoredFieldsAndInnerReferences) {
  auto prefab = Resources::Load<GameObject>("Prefabs/Character");
  ASSERT_NE(prefab, nullptr);
  EXPECT_TRUE(prefab->isTemplate());
  EXPECT_FALSE(prefab->activeInHierarchy());
  EXPECT_TRUE(Take().empty());  // templates never wake
  EXPECT_TRUE(Logged("Unknown component type 'Ghost' in Prefabs/Character.json at Character/Body"));
  EXPECT_TRUE(Logged("no object at path \"Nowhere\""));

  GameObject* parent = GameObject::Create("Room");
  parent->transform()->SetPosition({100, 0, 0});
  // One copy goes under a parent and the other stays at the root, so the same authored position
  // can be checked as a local and as a world position.
  GameObject* a = Instantiate(prefab.get(), parent->transform());
  GameObject* b = Instantiate(prefab.get());
  // Awake sees the authored fields, parents before children.
  EXPECT_EQ(Take(), (Strings{"Character(Clone).Awake:3", "Body.Awake:7", "Character(Clone).Awake:3",
                             "Body.Awake:7"}));
  for (GameObject* copy : {a, b}) {
    auto* h = copy->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->typeName(), "Holder");
    EXPECT_EQ(h->count, 3);
    EXPECT_FLOAT_EQ(h->speed, 1.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->label, "小明");
    EXPECT_EQ(h->target, Vector3(1, 2, 3));
    // The last two hex digits are alpha: 0x80 is 128, so 128 / 255.
    EXPECT_EQ(h->tint, Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(h->kind, Kind::Cup);
    EXPECT_EQ(h->numbers, (std::vector<int>{4, 5, 6}));
    ASSERT_EQ(h->slots.size(), 2u);
    EXPECT_EQ(h->slots[1].name, "right");
    EXPECT_EQ(h->slots[1].offset, Vector2(1, 0));
    GameObject* body = copy->transform()->Find("Body")->gameObject();
    Transform* hand = copy->transform()->Find("Body/Hand");
    EXPECT_EQ(h->hand.get(), hand);  // the copy's own hand, not the template's
    EXPECT_EQ(h->self.get(), copy);
    EXPECT_EQ(h->peer.get(), body->GetComponent<Holder>());
    // The path that was not found keeps its place as an empty reference, so the later indexes do
    // not shift.
    ASSERT_EQ(h->items.size(), 3u);
    EXPECT_EQ(h->items[0].get(), body);
    EXPECT_EQ(h->items[1].get(), hand->gameObject());
    EXPECT_FALSE(h->items[2]);
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    EXPECT_TRUE(copy->CompareTag("Player"));
    EXPECT_EQ(copy->layer(), 8);
    EXPECT_EQ(copy->transform()->localScale(), Vector3(2, 2, 1));
  }
  EXPECT_EQ(a->transform()->localPosition(), Vector3(1, 2, 0));  // local pose under the parent
  // The room stands at x = 100 and the copy's local x is 1, which gives 101.
  EXPECT_EQ(a->transform()->position(), Vector3(101, 2, 0));
  EXPECT_EQ(b->transform()->position(), Vector3(1, 2, 0));
  EXPECT_NE(a->transform()->Find("Body"), b->transform()->Find("Body"));
}

TEST_F(InstantiateTest, CopyOfALiveObjectKeepsOutsideReferences) {
  GameObject* world = GameObject::Create("World");
  GameObject* original = GameObject::Create("Cup");
  GameObject* handle = GameObject::Create("Handle", original->transform());
  auto* h = original->AddComponent<Holder>();
  h->count = 42;
  h->self = original;
  h->hand = handle->transform();
  h->outside = world;
  // One item inside the copied tree and one outside it: the first must be redirected to the copy,
  // the second left alone.
  h->items = {handle, world};
  original->transform()->SetLocalEulerAngles({0, 0, 30});
  // Throws away the events recorded while the original was built.
  Take();

  GameObject* copy = Object::Instantiate(original, Vector3(5, 5, 0), Quaternion::identity());
  auto* c = copy->GetComponent<Holder>();
  EXPECT_EQ(copy->name(), "Cup(Clone)");
  EXPECT_EQ(c->count, 42);
  EXPECT_EQ(c->self.get(), copy);
  EXPECT_EQ(c->hand.get(), copy->transform()->GetChild(0));
  EXPECT_EQ(c->outside.get(), world);
  EXPECT_EQ(c->items[0].get(), copy->transform()->GetChild(0)->gameObject());
  EXPECT_EQ(c->items[1].get(), world);
  EXPECT_EQ(copy->transform()->position(), Vector3(5, 5, 0));
  // A component copy returns the matching component of the new object.
  Holder* again = Object::Instantiate(h);
  EXPECT_NE(again, h);
  EXPECT_EQ(again->count, 42);
  EXPECT_NE(again->gameObject(), original);
  // This overload takes no pose, so the original's 30 degrees are kept, unlike the identity
  // rotation passed above.
  EXPECT_NEAR(again->transform()->localEulerAngles().z, 30, 1e-4);
}

TEST_F(InstantiateTest, OutOfRangeAndMisshapenValuesAreReportedNotTrusted) {
  // Nearly every value has the wrong type, shape or range. The file must still load, with the
  // affected fields left at their defaults and the valid child kept.
  WriteAsset("Resources/Prefabs/Odd.json", R"({"name": "Odd", "layer": "eight",
    "transform": {"position": "here"},
    "components": [{"type": "Holder", "fields": {
      "count": 1e30, "speed": 1e300, "flag": "yes", "label": 5, "target": [1], "numbers": {"a": 1},
      "kind": 18446744073709551615, "tint": "#GG0000", "slots": [{"name": 3}]
    }}, 7, {"fields": {}}], "children": [5, {"name": "Fine"}]})");
  auto prefab = Resources::Load<GameObject>("Prefabs/Odd");
  ASSERT_NE(prefab, nullptr);
  auto* h = prefab->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->count, 0);
  // Unlike the integer, which stays 0, a number too large for float becomes infinity.
  EXPECT_TRUE(std::isinf(h->speed));
  EXPECT_FALSE(h->flag);
  EXPECT_EQ(h->label, "");
  EXPECT_EQ(h->target, Vector3(0, 0, 0));
  EXPECT_TRUE(h->numbers.empty());
  EXPECT_EQ(h->kind, Kind::None);
  EXPECT_EQ(h->tint, Color::white());
  // The list entry is still created although its name is refused, so the name stays empty.
  ASSERT_EQ(h->slots.size(), 1u);
  EXPECT_EQ(h->slots[0].name, "");
  EXPECT_EQ(prefab->layer(), 0);
  // The bare 5 in "children" is skipped, which leaves only "Fine".
  EXPECT_EQ(prefab->transform()->childCount(), 1);
  EXPECT_TRUE(Logged("field 'count' expects an integer"));
  EXPECT_TRUE(Logged("field 'slots[0].name' expects a text"));
  EXPECT_TRUE(Logged("without a \"type\""));
}

TEST_F(InstantiateTest, TemplatesAreNotDestroyedOrReparented) {
  auto prefab = Resources::Load<GameObject>("Prefabs/Character");
  ASSERT_NE(prefab, nullptr);
  // A Ref turns false once its object is gone, so it shows whether the template survived.
  Ref<GameObject> ref = prefab.get();
  Object::Destroy(prefab.get());
  Object::DestroyImmediate(prefab.get());
  // Runs a frame so that a destroy put off until the end of the frame would have taken effect.
  Frame();
  EXPECT_TRUE(ref);
  GameObject* parent = GameObject::Create("P");
  prefab->transform()->SetParent(parent->transform());
  EXPECT_EQ(prefab->transform()->parent(), nullptr);
  EXPECT_EQ(GameObject::Find("Character"), nullptr);  // not in any scene
  EXPECT_EQ(GameObject::Create("Holder")->AddComponent("Holder")->typeName(), "Holder");
  // A type name that is not registered gives null, not an exception.
  EXPECT_EQ(GameObject::Create("X")->AddComponent("Missing"), nullptr);
}

}  // namespace
}  // namespace engine::test
