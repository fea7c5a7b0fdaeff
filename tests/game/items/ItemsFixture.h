/*
 * Answers the components' room queries from plain containers that a test fills in, by installing a
 * replacement for the object services once the base set-up is done. The containers start empty, so
 * there are no eaters, roster or outfits until a test adds them.
 */
#pragma once
// The characters' fixture with the roster, the outfit table and the eaters of the room under
// the test's control.
#include <map>
#include <string>
#include <vector>

#include "Scripts/Model/ClothesInfo.h"
#include "game/chars/CharsFixture.h"

namespace items_test {

using namespace chars_test;

class ItemObjectServices : public TestObjectServices {
 public:
  std::vector<BaseComponent*> Biotices() override { return eaters; }
  std::vector<BaseComponent*> Roster() override { return roster; }
  // The result points into the map, so it holds until that entry is erased; an unknown name gives
  // null.
  const Rindle::Model::ClothesInfo* ClothesInfoOf(const std::string& name) override {
    auto it = clothes.find(name);
    return it == clothes.end() ? nullptr : &it->second;
  }
  std::vector<BaseComponent*> eaters, roster;
  std::map<std::string, Rindle::Model::ClothesInfo> clothes;
};

class ItemsFixture : public CharsFixture {
 protected:
  explicit ItemsFixture(game_test::WorldOptions more = {}) : CharsFixture(more) {}
  void SetUp() override {
    CharsFixture::SetUp();
    items = std::make_shared<ItemObjectServices>();
    items->room = room.get();
    // One shared object serves the base fixture, the components and the test, so a change made
    // through items is seen by all three.
    objectServices = items;
    Rindle::Component::ObjectServices::Install(items);
  }
  std::shared_ptr<ItemObjectServices> items;
};

}  // namespace items_test
