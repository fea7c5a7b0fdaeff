#pragma once
// A local date-time as six whole numbers (sub-second parts dropped).
#include <cstdint>
#include <ctime>

#include <nlohmann/json.hpp>

namespace Rindle::Model {

class TimeData {
 public:
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;

  TimeData() = default;
  TimeData(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
      : year(year), month(month), day(day), hour(hour), minute(minute), second(second) {}

  // From a local date-time.
  static TimeData FromDateTime(const std::tm& local);
  // The current local date-time.
  static TimeData Now();
  // The date-time the six values name.
  std::tm ToDateTime() const;

  nlohmann::ordered_json ToJson() const;
  // Missing keys keep their defaults; bad values are logged and read as 0.
  static TimeData FromJson(const nlohmann::ordered_json& json);

  friend bool operator==(const TimeData&, const TimeData&) = default;
};

}  // namespace Rindle::Model
