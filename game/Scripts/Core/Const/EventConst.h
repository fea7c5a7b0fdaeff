/*
 * Fixes the names under which global events are raised and handled. Raiser and handler meet only
 * through equal text, so both sides should use the constant; a differently typed name is simply
 * another event. The views point at literals and stay valid for the whole run.
 */
#pragma once
// Names of the global events (GlobalEventSystem); the texts are the names, keep them as they are.
#include <string_view>

namespace Rindle::Event {

class EventConst {
 public:
  static constexpr std::string_view ART_BLACKBOARD_COLOR = "美术室黑板选择颜色";
  static constexpr std::string_view ART_DRAWBOARD_COLOR = "美术室绘板颜色";
  static constexpr std::string_view ART_COLOR_BALL = "在黑板上打破燃料球";
  static constexpr std::string_view LOADED_FINISH = "场景加载完毕";
  static constexpr std::string_view UNLOADED_SCENE = "卸载场景";
  // The second letter is a lower-case l, so a search for CLEANUP_DRAW in capitals misses it.
  static constexpr std::string_view ClEANUP_DRAW = "清除黑板";
  static constexpr std::string_view INIT_BRUSH = "刷子赋值到画板涂色类";
  static constexpr std::string_view PNG_TO_FRAME = "美术室涂完色的图片放到画框上";
  static constexpr std::string_view LIZARD_FOOD_INIT = "美术室蜥蜴食物就绪";
  static constexpr std::string_view SUN_MOON_SWITCH = "太阳月亮的点击切换事件";
  static constexpr std::string_view CREATER_STAIN = "美术室涂画产生污渍";
  static constexpr std::string_view ANTIGRAVITY_STATE = "繁重里更换状态事件";
  static constexpr std::string_view SCROLL_CHANGE_STATE = "人物列表状态切换";
  static constexpr std::string_view SCROLL_HIDE = "人物列表关闭";
  static constexpr std::string_view ART_DRAWING_CHIOC_COLOR = "美术室绘板新涂色";
  static constexpr std::string_view DRAWING_SET_WIDTH = "黑板涂色设置笔触宽度";
  static constexpr std::string_view CATCH_WATER = "杯子去接水";
};

}  // namespace Rindle::Event
