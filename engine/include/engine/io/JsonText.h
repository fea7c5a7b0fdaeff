#pragma once
// Reading JSON texts that come from outside the program (the preferences store, scripts given
// on the command line, answers of servers). Serialising, copying and comparing a JSON value
// recurse once per level of nesting, so a text nested thousands of levels deep would overflow
// the stack long after it was read; such texts are refused here, when they are parsed.
// No text this program writes or ships comes near the limit (a room's records nest three
// levels, the deepest scene sixteen).
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json {

inline constexpr int kMaxDepth = 128;

// The deepest nesting of arrays and objects in `text` (texts inside strings do not count),
// counted up to `limit` + 1: any answer above `limit` means "too deep".
int NestingDepth(std::string_view text, int limit = kMaxDepth);

// Why `text` is refused before parsing ("nested deeper than 128 levels"), or empty.
std::string DepthProblem(std::string_view text, int limit = kMaxDepth);

// The parsed value, or a discarded value (is_discarded()) when the text is not JSON or too
// deep; `error` then says why.
template <class J = nlohmann::ordered_json>
J Parse(std::string_view text, std::string* error = nullptr, int limit = kMaxDepth) {
  if (std::string problem = DepthProblem(text, limit); !problem.empty()) {
    if (error) *error = std::move(problem);
    return J(J::value_t::discarded);
  }
  J value = J::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded() && error) *error = "not valid JSON";
  return value;
}

// As Parse, but throws (std::invalid_argument for a text too deep, the JSON library's parse
// error otherwise), for callers that report failures through exceptions.
template <class J = nlohmann::ordered_json>
J ParseOrThrow(std::string_view text, int limit = kMaxDepth) {
  if (std::string problem = DepthProblem(text, limit); !problem.empty()) throw std::invalid_argument(problem);
  return J::parse(text.begin(), text.end());
}

}  // namespace engine::json
