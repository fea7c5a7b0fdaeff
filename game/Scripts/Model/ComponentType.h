#pragma once
// Enumerations of the object records; all are stored as integers.
#include <cstdint>

namespace Rindle::Model {

// The kind of a room object. It is data: containers accept objects by it.
enum class ComponentType : int32_t {
  Default = 0,
  Human = 1,
  Food = 2,
  Animals = 3,
  CommonContainer = 4,
  PointContatiner = 5,
  Ground = 6,
  Cloths = 7,
  Accessory = 8,
  UniversalContainer = 9,
  Container_Lid = 10,
  LidContainer = 11,
  Blender = 12,
  Desk = 13,
  Bed = 14,
  WaterDispenser = 15,
  SwimmingPool = 16,
  Chair = 17,
  DeckChair = 18,
  RockingChair = 19,
  ATM = 20,
  CoffeeMachine = 21,
  FeedTrough = 22,
  Soil = 23,
  MoonAndSun = 24,
  Sofa = 25,
  Trash = 26,
  Basket = 27,
  Car = 28,
  Model = 29,
  Hanger = 30,
  IceCreamMachine = 31,
  ArbitraryGate = 32,
  Door = 33,
  Pen = 34,
  Pot = 35,
  Seed = 36,
  Pizza = 37,
  Cup = 38,
  Plate = 39,
  Button = 40,
  Slider = 41,
  Broom = 42,
  DrawBoard = 43,
  PaintBucke = 44,
  Book = 45,
  Cliff = 46,
  FixedPosition = 47,
  Group = 48,
  Mask = 49,
};

// A character's posture.
enum class HumanState : int32_t { Default = 0, Sit = 1, Sleep = 2 };

enum class FoodType : int32_t { None = 0, food = 1, feed = 2, foodOnlyHuman = 3 };

}  // namespace Rindle::Model
