#pragma once
// Markup of interface texts with rich text on:
//   <b>bold</b>  <i>italic</i>  <color=#RRGGBB>…</color> (also #RRGGBBAA and the usual colour
//   names: red, white, …)  <size=48>…</size> (pixels of the text's own size scale)
// Tags nest; a closing tag closes the innermost open tag of its kind only when that tag is the
// innermost open tag. Anything else in angle brackets (an unknown or malformed tag, a closing
// tag that closes nothing) is ordinary text, as are tags left open at the end, which then apply
// to the rest of the text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine::UI {

struct RichSpan {
  std::string text;
  std::optional<Color> color;  // the text's own colour when empty
  bool bold = false;
  bool italic = false;
  std::optional<int> size;  // the text's own size when empty
};

// Spans in order; neighbouring characters of equal style share a span.
std::vector<RichSpan> ParseRichText(std::string_view text);
// The characters that are shown, tags removed.
std::string StripRichText(std::string_view text);
// The length in bytes of the tag at the start of `text` when it is one the markup knows
// (opening or closing), else 0.
std::size_t RichTagLength(std::string_view text);

}  // namespace engine::UI
