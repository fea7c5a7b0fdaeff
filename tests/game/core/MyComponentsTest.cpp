/*
 * Exercises a keyed, ordered collection of component pointers and a small linked list. The
 * collection can be read by position or by key, the key normally coming from the element's
 * instanceId, and the tests check that both views agree after each change. The elements belong to
 * the fixture; the collection only refers to them. Bad positions and missing keys give a null or
 * zero value, or leave the content as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Core/MyComponents.h"
#include "Scripts/Tools/MyLinkedList.h"

namespace {

// The smallest shape the collection needs: it reads data.instanceId as the key.
struct Data { std::string instanceId; };
struct Comp { Data data; };
using Comps = Rindle::Core::MyComponents<Comp>;

// otherA has the same key as a but is another object, which lets the tests tell a key clash from a
// repeated element.
struct MyComponentsTest : ::testing::Test {
  Comp a{{"a"}}, b{{"b"}}, c{{"c"}}, fresh{{"f"}}, otherA{{"a"}};
  std::vector<Comp*> Order(const Comps& m) {
    std::vector<Comp*> out;
    for (Comp* x : m) out.push_back(x);
    return out;
  }
};

TEST_F(MyComponentsTest, AddRefusesHeldKeysAndEmpty) {
  Comps m;
  m.Add(&a);
  m.Add(&b);
  m.Add(&otherA);
  m.Add(nullptr);
  m.Add("a", &otherA);  // silent refusal
  EXPECT_EQ(m.Count(), 2);
  EXPECT_EQ(m["a"], &a);
  EXPECT_EQ(m.Keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(m[2], nullptr);
  EXPECT_EQ(m[-1], nullptr);
  EXPECT_EQ(m["zz"], nullptr);
  // An explicit key is used as given, so c is found under "alias" although its own id is "c".
  m.Add("alias", &c);
  EXPECT_EQ(m["alias"], &c);
}

TEST_F(MyComponentsTest, ChangeValueByPosition) {
  Comps m;
  m.AddRange(std::vector<Comp*>{&a, &b, &c});
  // Replacing b by fresh changes the key along with the element: "f" appears and "b" is gone.
  m.ChangeValue(1, &fresh);
  EXPECT_EQ(Order(m), (std::vector<Comp*>{&a, &fresh, &c}));
  EXPECT_EQ(m["f"], &fresh);
  EXPECT_FALSE(m.ContainsKey("b"));
  // A key another element holds is refused and the element at the position stays.
  m.ChangeValue(1, &otherA);
  EXPECT_EQ(Order(m), (std::vector<Comp*>{&a, &fresh, &c}));
  EXPECT_EQ(m["a"], &a);
  EXPECT_EQ(m["f"], &fresh);
  // The element's own key: replaced in place.
  m.ChangeValue(1, &fresh);
  EXPECT_EQ(Order(m), (std::vector<Comp*>{&a, &fresh, &c}));
  m.ChangeValue(5, &fresh);
  EXPECT_EQ(m.Count(), 3);
}

TEST_F(MyComponentsTest, ChangeValueByKeyAndRemovals) {
  Comps m;
  m.ChangeValue("b", &b);  // not held: added under its own key
  m.Add(&a);
  m.ChangeValue("b", &c);  // held, not empty: nothing
  EXPECT_EQ(m["b"], &b);
  // Null as the new value removes the entry.
  m.ChangeValue("b", nullptr);
  EXPECT_FALSE(m.ContainsKey("b"));
  m.Add(&c);
  m.Remove(&a);
  EXPECT_EQ(Order(m), (std::vector<Comp*>{&c}));
  EXPECT_EQ(m.Keys(), (std::vector<std::string>{"c"}));
  m.RemoveAt("c");
  EXPECT_EQ(m.Count(), 0);
}

TEST_F(MyComponentsTest, CopiesSearchesAndDispose) {
  Comps src(std::vector<Comp*>{&a, &b, &c});
  // A collection built straight from a vector has no keys yet. Its copy can be searched by key.
  EXPECT_TRUE(src.Keys().empty());
  Comps copy(src);
  for (auto* x : {&a, &b, &c}) EXPECT_EQ(copy[x->data.instanceId], x);
  EXPECT_EQ(copy.IndexOf(&b), 1);
  EXPECT_EQ(copy.IndexOf(&a, 1), -1);
  // A start past the end does not fail: a is still found at 0, whereas a start of 1 skips it.
  EXPECT_EQ(copy.IndexOf(&a, 9), 0);
  EXPECT_EQ(copy.IndexOf(&c, 0, 2), -1);
  EXPECT_EQ(copy.LastIndexOf(&c), 2);
  Comps part = copy.GetRange(1, 2);
  EXPECT_EQ(Order(part), (std::vector<Comp*>{&b, &c}));
  copy.Dispose();
  EXPECT_EQ(copy.Count(), 0);
  copy.Dispose();
  EXPECT_EQ(src.Count(), 3);
}

TEST_F(MyComponentsTest, EnumerationSeesLiveChanges) {
  Comps m;
  m.Add(&a);
  m.Add(&b);
  std::vector<Comp*> seen;
  for (Comp* x : m) {
    seen.push_back(x);
    // c is appended while the loop stands on the first of two elements, and the loop still reaches
    // it.
    if (x == &a) m.Add(&c);
  }
  EXPECT_EQ(seen, (std::vector<Comp*>{&a, &b, &c}));
}

TEST(MyLinkedList, InsertRemoveAndClear) {
  ToolsByTovik::MyLinkedList<int> list;
  for (int v : {10, 20, 30, 40}) list.Add(v);
  // Remove takes a position, not a value, and returns what stood there. A position outside the
  // list returns 0 and changes nothing.
  EXPECT_EQ(list.Remove(2), 30);
  EXPECT_EQ(list[0], 10);
  EXPECT_EQ(list[1], 20);
  EXPECT_EQ(list[2], 40);
  EXPECT_EQ(list.Remove(3), 0);
  EXPECT_EQ(list.GetLength(), 3);
  // Inserting at the length is refused; only Add appends.
  list.Insert(99, list.GetLength());
  EXPECT_EQ(list.GetLength(), 3);
  list.Insert(5, 0);
  EXPECT_EQ(list[0], 5);
  // After 5 goes in at the front the list is 5, 10, 20, 40, so 40 is at position 3.
  EXPECT_EQ(list.Find(40), 3);
  EXPECT_EQ(list.Find(7), -1);
  EXPECT_EQ(list[-1], 0);
  list.Sort();
  EXPECT_EQ(list[1], 10);
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  list.Add(1);
  EXPECT_EQ(list.GetLength(), 1);
  EXPECT_EQ(list[0], 1);
}

}  // namespace
