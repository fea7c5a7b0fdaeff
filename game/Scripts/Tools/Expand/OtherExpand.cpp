#include "Scripts/Tools/Expand/OtherExpand.h"

#include <cctype>
#include <cstdlib>

OtherExpand::JObject OtherExpand::FloatToJson(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;
}

double OtherExpand::ParseNumberText(const std::string& text, bool integral) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  std::string t = text.substr(b, e - b);
  if (!integral) {
    if (t == "Infinity" || t == "+Infinity") return std::numeric_limits<double>::infinity();
    if (t == "-Infinity") return -std::numeric_limits<double>::infinity();
    if (t == "NaN") return std::numeric_limits<double>::quiet_NaN();
  }
  if (t.empty()) throw std::invalid_argument("not a number: \"" + text + "\"");
  char* end = nullptr;
  double d = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size()) throw std::invalid_argument("not a number: \"" + text + "\"");
  if (integral) {
    // Integer texts must be whole numbers.
    for (char c : t)
      if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+'))
        throw std::invalid_argument("not an integer: \"" + text + "\"");
  }
  return d;
}

bool OtherExpand::ParseBoolText(const std::string& text, bool& out) {
  std::string t;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true") {
    out = true;
    return true;
  }
  if (t == "false") {
    out = false;
    return true;
  }
  return false;
}
