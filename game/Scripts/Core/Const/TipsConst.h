#pragma once
// Designer notes kept beside the code that follows them; nothing reads them at run time.
#include <string_view>

namespace Rindle {

class TipsConst {
 public:
  // Each of n lights controls 0.8 / n of the light level; the room always keeps 0.2.
  static constexpr std::string_view LIGHTTIPSA =
      "策划要求有几个灯光就管理几分之0.8的灯源,比如如果有两盏灯每盏就是0.4，如果有五盏灯每盏就是0.16，"
      "诸如此类。并且注意所有光源加载一起不得超过0.8.要给场景内保留0.2的亮度";
  // X limits the width, Y the height, XY both; width by default.
  static constexpr std::string_view LIMITSIZE = "X限制宽度，Y限制高度，XY同时限制宽高,默认限制宽度";
};

}  // namespace Rindle
