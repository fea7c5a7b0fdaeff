/*
 * Checks how objects are identified and found: weak Ref handles, component lookups, name, path,
 * tag and type searches, and the move that lets a root survive scene loads. A handle must never
 * come to mean a different object, even when its slot is taken by a new one, and it keeps its
 * identity as a hash key after its object has died. The lookups share one theme, which is when
 * inactive objects count: searches from the outside skip them unless asked, while relative
 * transform finds see them.
 */
#include <sstream>
#include <unordered_set>

#include "KernelFixture.h"

namespace engine::test {
namespace {

class ObjectTest : public KernelTest {};

// Goes through the stream operator, so the test covers what a handle looks like in log text: the
// object's name while it lives, "null" afterwards.
std::string Print(const Ref<GameObject>& r) {
  std::ostringstream os;
  os << r;
  return os.str();
}

TEST_F(ObjectTest, SlotReuseSafety) {
  GameObject* first = GameObject::Create("First");
  Ref<GameObject> old = first;
  // Read while the object is alive and kept as a plain number, to recognise the slot when it is
  // handed out again.
  const auto slot = old.slot();
  Object::DestroyImmediate(first);
  // Make objects until one lands in the freed slot.
  GameObject* reused = nullptr;
  // The freed slot need not be the next one given out. The objects made here stay alive and keep
  // their own slots, so each try gets a different one; after 64 tries the test gives up.
  for (int i = 0; i < 64 && !reused; ++i) {
    GameObject* g = GameObject::Create("New" + std::to_string(i));
    if (g->handleSlot() == slot) reused = g;
  }
  ASSERT_NE(reused, nullptr) << "the freed slot was never reused";
  Ref<GameObject> fresh = reused;
  EXPECT_EQ(fresh.slot(), old.slot());
  // Both handles carry the same slot number, yet the old one stays null and unequal to the new
  // one. The slot alone therefore cannot decide what a handle refers to.
  EXPECT_FALSE(old);
  EXPECT_TRUE(old == nullptr);
  EXPECT_EQ(old.get(), nullptr);
  EXPECT_EQ(Print(old), "null");
  EXPECT_FALSE(old == fresh);
  EXPECT_TRUE(fresh);
  EXPECT_EQ(Print(fresh), reused->name());
  // Using a dead handle throws instead of reaching the new object that now sits in the slot.
  EXPECT_THROW(old->name(), MissingReferenceException);
  // The same holds through a base-class and an interface handle.
  Ref<Object> asObject = fresh;
  Object::DestroyImmediate(reused);
  EXPECT_FALSE(asObject);
  EXPECT_FALSE(fresh);
}

TEST_F(ObjectTest, HandlesKeepIdentityAsMapKeys) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  // The repeated a collapses into one key, giving two entries.
  std::unordered_set<Ref<GameObject>> set{a, b, a};
  EXPECT_EQ(set.size(), 2u);
  Ref<GameObject> ra = a;
  Object::DestroyImmediate(a);
  // Hash and equality must not depend on whether the object lives. If they changed at death, the
  // entry would remain in the set but could no longer be found.
  EXPECT_EQ(set.count(ra), 1u);  // still found after the object died
  EXPECT_TRUE(Ref<GameObject>(b) == b);
  EXPECT_TRUE(Ref<GameObject>() == nullptr);
  EXPECT_NE(a, b);
  EXPECT_NE(GameObject::Create("X")->GetInstanceID(), b->GetInstanceID());
}

// Not derived from Object or Behaviour, so finding a component through it requires a check of the
// component's real type.
struct IContainer {
  virtual ~IContainer() = default;
  virtual int Capacity() const = 0;
};

class Box : public Behaviour, public IContainer {
 public:
  int Capacity() const override { return 3; }
};

class Other : public Behaviour {};

TEST_F(ObjectTest, ComponentsByTypeInterfaceChildrenAndParents) {
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid", root->transform());
  GameObject* hidden = GameObject::Create("Hidden", mid->transform());
  Box* box = hidden->AddComponent<Box>();
  Other* other = root->AddComponent<Other>();
  hidden->SetActive(false);

  EXPECT_EQ(hidden->GetComponent<IContainer>(), box);
  EXPECT_EQ(hidden->GetComponent<IContainer>()->Capacity(), 3);
  EXPECT_EQ(hidden->GetComponent<Other>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<IContainer>(), nullptr);  // inactive hidden
  EXPECT_EQ(root->GetComponentInChildren<IContainer>(true), box);
  // Other on Root and Box on Hidden. Without the flag, Box drops out because its object is
  // inactive, leaving one.
  EXPECT_EQ(root->GetComponentsInChildren<Behaviour>(true).size(), 2u);
  EXPECT_EQ(root->GetComponentsInChildren<Behaviour>().size(), 1u);
  EXPECT_EQ(hidden->GetComponentInParent<Box>(), nullptr);  // on an inactive object: skipped unless asked
  EXPECT_EQ(hidden->GetComponentInParent<Box>(true), box);
  EXPECT_EQ(hidden->GetComponentInParent<Other>(), other);  // active ancestors still count
  EXPECT_EQ(mid->GetComponentInParent<Other>(), other);
  EXPECT_EQ(box->GetComponentInParent<Box>(true), box);  // itself first
  EXPECT_EQ(mid->GetComponent<Transform>(), mid->transform());

  // Made from an interface that knows nothing of the engine's objects, yet it must still notice
  // when the box is freed with its owner.
  Ref<IContainer> asInterface = box;
  EXPECT_TRUE(asInterface);
  Object::DestroyImmediate(hidden);
  EXPECT_FALSE(asInterface);
}

TEST_F(ObjectTest, FindByNamePathTagAndType) {
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* back = GameObject::Create("Back", canvas->transform());
  GameObject* panel = GameObject::Create("Panel", canvas->transform());
  // The second "Back", so a bare name is ambiguous and a path is needed to tell the two apart.
  GameObject* deep = GameObject::Create("Back", panel->transform());
  deep->SetTag("Player");
  deep->AddComponent<Other>();
  GameObject* off = GameObject::Create("Off", canvas->transform());
  off->SetActive(false);

  EXPECT_EQ(GameObject::Find("Canvas/Back"), back);
  EXPECT_EQ(GameObject::Find("Panel/Back"), deep);  // a path may start below the roots
  EXPECT_EQ(GameObject::Find("/Panel/Back"), nullptr);  // but not with a leading slash
  EXPECT_EQ(GameObject::Find("/Canvas/Panel/Back"), deep);
  EXPECT_EQ(GameObject::Find("Back"), back);  // first in hierarchy order
  EXPECT_EQ(GameObject::Find("Off"), nullptr);  // only active objects
  EXPECT_EQ(GameObject::Find("Missing"), nullptr);
  EXPECT_EQ(canvas->transform()->Find("Off")->gameObject(), off);  // relative finds see inactive ones
  EXPECT_EQ(canvas->transform()->Find("Panel/Back")->gameObject(), deep);
  EXPECT_EQ(canvas->transform()->Find("Panel/Nope"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Player"), deep);
  // Canvas, Back and Panel. The inner Back carries "Player", and Off is untagged but inactive, so
  // neither counts.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 3u);
  EXPECT_TRUE(deep->CompareTag("Player"));
  EXPECT_EQ(FindObjectOfType<Other>(), deep->GetComponent<Other>());
  deep->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Other>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Other>(true), deep->GetComponent<Other>());
  EXPECT_EQ(deep->transform()->GetPath(), "Canvas/Panel/Back");
}

TEST_F(ObjectTest, DontDestroyOnLoadMovesOnlyRoots) {
  GameObject* keeper = GameObject::Create("Keeper");
  GameObject* child = GameObject::Create("Child", keeper->transform());
  // Refused because Child has a parent. Neither it nor Keeper changes scene, and the refusal is
  // logged.
  Object::DontDestroyOnLoad(child);
  EXPECT_TRUE(Logged("only works for root objects"));
  EXPECT_EQ(keeper->scene(), SceneManager::GetActiveScene());
  // Given a component, the call acts on the object that owns it. Keeper is a root, so it moves and
  // takes Child along.
  Object::DontDestroyOnLoad(keeper->AddComponent<Other>());  // through a component
  EXPECT_EQ(keeper->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(child->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(FindObjectOfType<Other>(), keeper->GetComponent<Other>());  // still found
}

}  // namespace
}  // namespace engine::test
