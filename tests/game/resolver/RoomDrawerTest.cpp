// The room model hands the characters that lie in the drawer to the drawer of the room's unit.
#include "DrawerRoomFixture.h"
#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Model/RoomServices.h"

namespace resolver_test {
namespace {

TEST_F(DrawerRoomTest, RoomServicesPutCharactersIntoTheUnitsDrawer) {
  auto* a = Kid("A", "H_A", 4);
  auto* b = Kid("B", "H_B", 1);
  auto& services = Rindle::Seam::RoomServices::Get();
  services.AddCharacter(*unit(), a);
  services.AddCharacter(*unit(), b);
  // Slots in world x order, each character under its slot at the drawer scale.
  ASSERT_NE(drawer->FindItem(a), nullptr);
  ASSERT_NE(drawer->FindItem(b), nullptr);
  EXPECT_EQ(drawer->characterItems[0]->Character(), b);
  EXPECT_EQ(drawer->characterItems[1]->Character(), a);
  EXPECT_EQ(a->transform()->parent(), drawer->FindItem(a)->transform());
  EXPECT_FLOAT_EQ(a->transform()->localScale().x, 100);

  // Added again, a character still holds one slot only.
  services.AddCharacter(*unit(), a);
  int held = 0;
  for (auto& slot : drawer->characterItems) held += slot->Character() == a;
  EXPECT_EQ(held, 1);

  // An object that is not a character cannot sit in a slot; it waits under the drawer's object.
  engine::GameObject* other = engine::GameObject::Create("other");
  auto* plain = other->AddComponent<Rindle::Component::BaseComponent>();
  services.AddCharacter(*unit(), plain);
  EXPECT_EQ(other->transform()->parent(), drawer->transform());
  services.AddCharacter(*unit(), nullptr);
}

}  // namespace
}  // namespace resolver_test
