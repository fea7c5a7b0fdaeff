/*
 * Converts between the six plain fields, the C library's std::tm and JSON.
 */
#include "Scripts/Manager/TimeData.h"

#include "Scripts/Data/RecordReader.h"

namespace Rindle::Model {

TimeData TimeData::FromDateTime(const std::tm& t) {
  // std::tm counts years from 1900 and months from 0, so tm_year 100 with tm_mon 0 becomes year
  // 2000, month 1.
  return TimeData(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

TimeData TimeData::Now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // The reentrant form fills the caller's struct instead of a shared static one.
  localtime_r(&now, &local);
  return FromDateTime(local);
}

std::tm TimeData::ToDateTime() const {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // A negative value leaves it to mktime to work out whether daylight saving time applies.
  t.tm_isdst = -1;
  return t;
}

nlohmann::ordered_json TimeData::ToJson() const {
  return {{"year", year}, {"month", month}, {"day", day}, {"hour", hour}, {"minute", minute}, {"second", second}};
}

TimeData TimeData::FromJson(const nlohmann::ordered_json& json) {
  TimeData t;
  Data::ReadRecordField(json, "year", t.year, "TimeData");
  Data::ReadRecordField(json, "month", t.month, "TimeData");
  Data::ReadRecordField(json, "day", t.day, "TimeData");
  Data::ReadRecordField(json, "hour", t.hour, "TimeData");
  Data::ReadRecordField(json, "minute", t.minute, "TimeData");
  Data::ReadRecordField(json, "second", t.second, "TimeData");
  return t;
}

}  // namespace Rindle::Model
