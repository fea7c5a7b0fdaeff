/*
 * Holds shared limits, sizes, distances, times and colours as compile-time constants. The class
 * has no state, and its members can be used directly in constant expressions.
 */
#pragma once
// Tuning constants read across the rooms; each user states why it picks its value.
#include <array>
#include <cstdint>
#include <string_view>

namespace Rindle {

class Const {
 public:
  // The two ranges are separate: this one runs from -100 to 300 and lies inside the SORTORDER
  // range of -300 to 1000, so a value valid there can be out of bounds here.
  static constexpr int16_t ORDER_MIN = -100;
  static constexpr int16_t ORDER_MAX = 300;
  static constexpr int16_t SORTORDER_MIN = -300;
  static constexpr int16_t SORTORDER_MAX = 1000;
  static constexpr float CLOTH_DIS = 0.5f;
  static constexpr float ITEM_WIDTH = 210.0f;
  static constexpr float ITEM_HIGHT = 260.0f;
  static constexpr float HAULEDOUT_DIS = 80.0f;
  static constexpr int BRUSH_WIDTH = 20;
  static constexpr int CAN_WIDTH = 10;
  static constexpr float MIN_DISTANCE = 1.0f;
  static constexpr float MAX_DISTANCE = 5.0f;
  static constexpr float BOOK_DIS = 0.5f;
  static constexpr float BOOK_PILEUP_DIS = 0.2f;
  static constexpr float LIZARD_FOOD_DIS = 1.0f;
  static constexpr float SPEAKERS_LEFT_TIME = 3.0f;
  static constexpr int MAP_ROWS = 2;
  static constexpr int MAP_COLUMNS = 2;
  static constexpr float NPC_SPEED = 0.8f;
  static constexpr float LID_CONTAINER_DIS = 0.7f;
  static constexpr float CREATED_TIME = 0.8f;
  static constexpr float SQUEEZES_LENGTH = 1.0f;
  static constexpr float HEATING_TIME = 1.0f;
  static constexpr float CATCH_WATER_DIS = 0.5f;
  static constexpr float CULTIVATION_DIS = 1.0f;
  // The float suffixes matter, since 16 / 9 in integers would give 1. The result, about 1.778,
  // equals SCREEN_WIDTH / SCREEN_HIGHT (1920 / 1080), so the three values should change together.
  static constexpr float PROPROTION_CAMERA = 16.0f / 9.0f;
  static constexpr float SCREEN_HIGHT = 1080.0f;
  static constexpr float SCREEN_WIDTH = 1920.0f;
  static constexpr float CHAIR_DIS = 1.0f;
  static constexpr float DIS_FORM_BODY = 2.0f;
  static constexpr float FALL_MODULUS = 15.0f;

  // The rainbow, in order, for the drawing props.
  static constexpr std::array<std::string_view, 7> HTMLCOLORS = {
      "#FF0000", "#FF7F00", "#FFFF00", "#00FF00", "#00FFFF", "#0000FF", "#8B00FF"};
};

}  // namespace Rindle
