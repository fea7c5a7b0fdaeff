#pragma once
// The characters' fixture with the eaters of the room under the test's control.
#include <vector>

#include "game/chars/CharsFixture.h"

namespace items_test {

using namespace chars_test;

class ItemObjectServices : public TestObjectServices {
 public:
  std::vector<BaseComponent*> Biotices() override { return eaters; }
  std::vector<BaseComponent*> eaters;
};

class ItemsFixture : public CharsFixture {
 protected:
  void SetUp() override {
    CharsFixture::SetUp();
    items = std::make_shared<ItemObjectServices>();
    items->room = room.get();
    objectServices = items;
    Rindle::Component::ObjectServices::Install(items);
  }
  std::shared_ptr<ItemObjectServices> items;
};

}  // namespace items_test
