/*
 * Measures how deeply brackets nest in JSON text without parsing it, so overly deep input can be
 * turned down first.
 */
#include "engine/io/JsonText.h"

namespace engine::json {

int NestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    // Brackets inside strings do not count, and an escaped quote does not end the string.
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > deepest) {
          deepest = depth;
          // Stops at the first level past the limit: "[[[[" with limit 2 returns 3.
          if (deepest > limit) return deepest;
        }
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return deepest;
}

std::string DepthProblem(std::string_view text, int limit) {
  if (NestingDepth(text, limit) <= limit) return {};
  return "nested deeper than " + std::to_string(limit) + " levels";
}

}  // namespace engine::json
