/*
 * Gives each particle effect one compile-time name, so that code asking for an effect need not
 * retype the Chinese text. A text changed here must change in the effect table too, or a lookup by
 * the constant no longer finds its entry.
 */
#pragma once
// Names of the particle effects: the keys of the effect table.
#include <string_view>

namespace Rindle::Event {

class EffectEvent {
 public:
  static constexpr std::string_view CREATOR_OR_DESTORY = "东西销毁生成特效";
  static constexpr std::string_view CLOTH_CHANGE = "换装特效";
  static constexpr std::string_view CLEAN_DUST = "打扫灰尘特效";
  static constexpr std::string_view ART_LIZARD_FOOD = "美术馆蜥蜴食物特效";
  static constexpr std::string_view MUSIC_CLASS_PIANO = "音乐室钢琴特效";
  static constexpr std::string_view MUSIC_CLASS_OTHER = "音乐室其他乐器特效";
  static constexpr std::string_view MUSIC_CLASS_SAWDUST = "音乐室锯末";
  // The three victory texts name different effects: this is the general one, VICTORY2 the small
  // victory and VICTORY3 the one with fireworks.
  static constexpr std::string_view MINI_GAME_VICTORY = "小游戏胜利";
  // The text means the steam rising from food, whatever the constant's name suggests.
  static constexpr std::string_view FOOD_HEAD = "食物的热气";
  static constexpr std::string_view EXTINGUISHER_SMOKE = "灭火器的烟";
  static constexpr std::string_view MINI_GAME_VICTORY2 = "小游戏的小胜利效果";
  static constexpr std::string_view MINI_GAME_VICTORY3 = "小游戏的烟花胜利效果";
  static constexpr std::string_view LABORATORY_BUBBLE = "实验室气泡";
  static constexpr std::string_view SALTANDSUGAR = "撒糖和盐";
  static constexpr std::string_view KETTLE_WATERING = "水壶浇水";
  static constexpr std::string_view SOW_SEEDS = "播种";
  static constexpr std::string_view AIRCONDITIONER_WINDS = "空调的风";
  static constexpr std::string_view MUSIC_SOUND = "音箱声音的音波";
  static constexpr std::string_view MUSICAL_INSTRUMENTS = "其他的乐器的特效";
  static constexpr std::string_view MUSICAL_KEY = "钢琴小游戏的音符";
  static constexpr std::string_view WATER_DOWN = "向下喷水的特效";
  static constexpr std::string_view LITTLE_STAR = "小星星";
  static constexpr std::string_view CO2 = "干冰特效";
};

}  // namespace Rindle::Event
