/*
 * Turns an object kind into text by using its enum value as an index into a fixed table, with the
 * number itself as the fallback.
 */
#pragma once
// The name of an object kind as written in templates (anchor children are named after it).
#include <string>

#include "Scripts/Model/ComponentType.h"

namespace Rindle::Component::Container {

inline std::string ComponentTypeName(Model::ComponentType kind) {
  // Position is the key: inserting or removing an entry renames the kinds after it. The spellings
  // are data that templates match, so odd ones such as "PaintBucke" have to stay.
  static const char* const names[] = {
      "Default",
      "Human",
      "Food",
      "Animals",
      "CommonContainer",
      "PointContatiner",
      "Ground",
      "Cloths",
      "Accessory",
      "UniversalContainer",
      "Container_Lid",
      "LidContainer",
      "Blender",
      "Desk",
      "Bed",
      "WaterDispenser",
      "SwimmingPool",
      "Chair",
      "DeckChair",
      "RockingChair",
      "ATM",
      "CoffeeMachine",
      "FeedTrough",
      "Soil",
      "MoonAndSun",
      "Sofa",
      "Trash",
      "Basket",
      "Car",
      "Model",
      "Hanger",
      "IceCreamMachine",
      "ArbitraryGate",
      "Door",
      "Pen",
      "Pot",
      "Seed",
      "Pizza",
      "Cup",
      "Plate",
      "Button",
      "Slider",
      "Broom",
      "DrawBoard",
      "PaintBucke",
      "Book",
      "Cliff",
      "FixedPosition",
      "Group",
      "Mask"};
  // The table covers 0 to 49; a kind of 50 yields "50" and -1 yields "-1".
  auto i = static_cast<int>(kind);
  return i >= 0 && i < static_cast<int>(sizeof(names) / sizeof(names[0])) ? names[i] : std::to_string(i);
}

}  // namespace Rindle::Component::Container
