/*
 * Splits text with bold, italic, colour and size tags into spans that have one style each.
 * ParseRichText scans from left to right, lets ReadTag judge each '<', and keeps the open tags on
 * a stack. An accepted tag ends the current span, and the next span's style is computed afresh
 * from the whole stack. Malformed tags, and closing tags that do not match the innermost open one,
 * stay in the text as written.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <utility>

namespace engine::UI {

namespace {

enum class TagKind { None, Bold, Italic, Color, Size };

// Kind None goes with length 0 and means there is no tag; otherwise length counts both angle
// brackets.
struct Tag {
  TagKind kind = TagKind::None;
  bool closing = false;
  std::size_t length = 0;
  Color color;
  int size = 0;
};

std::optional<Color> NamedColor(std::string_view name) {
  static const std::pair<const char*, Color> kNames[] = {
      {"aqua", {0, 1, 1, 1}},        {"black", {0, 0, 0, 1}},           {"blue", {0, 0, 1, 1}},
      {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"cyan", {0, 1, 1, 1}},   {"darkblue", {0, 0, 0.627f, 1}},
      {"fuchsia", {1, 0, 1, 1}},     {"green", {0, 0.5f, 0, 1}},        {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"lightblue", {0.678f, 0.847f, 0.902f, 1}}, {"lime", {0, 1, 0, 1}}, {"magenta", {1, 0, 1, 1}},
      {"maroon", {0.5f, 0, 0, 1}},   {"navy", {0, 0, 0.5f, 1}},         {"olive", {0.5f, 0.5f, 0, 1}},
      {"orange", {1, 0.647f, 0, 1}}, {"purple", {0.5f, 0, 0.5f, 1}},    {"red", {1, 0, 0, 1}},
      {"silver", {0.753f, 0.753f, 0.753f, 1}}, {"teal", {0, 0.5f, 0.5f, 1}}, {"white", {1, 1, 1, 1}},
      {"yellow", {1, 1, 0, 1}},
  };
  for (const auto& [n, c] : kNames)
    if (name == n) return c;
  return std::nullopt;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast to unsigned char is needed because std::tolower is undefined for negative values.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<Color> ParseColor(std::string_view v) {
  // Removes one matching pair of quotes; the size test stops a lone quote from serving as both
  // ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    // Alpha starts at 1 for the six-digit form, so #FF8000 gives 1, 0.502, 0, 1.
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); i += 2) {
      int hi = Hex(v[i]), lo = Hex(v[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(ch[0], ch[1], ch[2], ch[3]);
  }
  return NamedColor(v);
}

Tag ReadTag(std::string_view s) {
  Tag t;
  if (s.empty() || s[0] != '<') return t;
  std::size_t close = s.find('>');
  if (close == std::string_view::npos) return t;
  std::string_view body = s.substr(1, close - 1);
  if (!body.empty() && body[0] == '/') {
    t.closing = true;
    body.remove_prefix(1);
  }
  std::string_view name = body, value;
  if (std::size_t eq = body.find('='); eq != std::string_view::npos) {
    name = body.substr(0, eq);
    value = body.substr(eq + 1);
  }
  if (t.closing && !value.empty()) return t;
  if (name == "b" && value.empty()) t.kind = TagKind::Bold;
  else if (name == "i" && value.empty()) t.kind = TagKind::Italic;
  else if (name == "color") {
    if (t.closing) {
      // Rejects "</color=>", whose empty value passed the earlier test.
      if (body != "color") return t;
      t.kind = TagKind::Color;
    } else if (auto c = ParseColor(value)) {
      t.kind = TagKind::Color;
      t.color = *c;
    }
  } else if (name == "size") {
    if (t.closing) {
      if (body != "size") return t;
      t.kind = TagKind::Size;
    } else {
      int n = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      // The whole value must be a number from 1 to 1000: "20" passes, while "20px", "0" and "1001"
      // leave the tag as plain text.
      if (ec == std::errc() && end == value.data() + value.size() && n > 0 && n <= 1000) {
        t.kind = TagKind::Size;
        t.size = n;
      }
    }
  }
  if (t.kind != TagKind::None) t.length = close + 1;
  return t;
}

}  // namespace

// Gives 0 when the text does not begin with a well-formed tag. It cannot tell whether a closing
// tag matches an open one.
std::size_t RichTagLength(std::string_view text) { return ReadTag(text).length; }

std::vector<RichSpan> ParseRichText(std::string_view text) {
  std::vector<RichSpan> spans;
  std::vector<Tag> open;
  RichSpan current;
  // Later entries overwrite earlier ones, so the innermost colour and size win while bold and
  // italic add up.
  auto styleOf = [&] {
    RichSpan s;
    for (const Tag& t : open) {
      if (t.kind == TagKind::Bold) s.bold = true;
      if (t.kind == TagKind::Italic) s.italic = true;
      if (t.kind == TagKind::Color) s.color = t.color;
      if (t.kind == TagKind::Size) s.size = t.size;
    }
    return s;
  };
  auto flush = [&] {
    if (!current.text.empty()) spans.push_back(current);
    current = styleOf();
  };
  current = styleOf();
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      Tag t = ReadTag(text.substr(i));
      if (t.kind != TagKind::None) {
        if (!t.closing) {
          flush();
          open.push_back(t);
          current = styleOf();
          i += t.length;
          continue;
        }
        // Tags must nest: in "<b><i>x</b>" the innermost tag is italic, so "</b>" falls through
        // and the result is one span "x</b>", bold and italic.
        if (!open.empty() && open.back().kind == t.kind) {
          flush();
          open.pop_back();
          current = styleOf();
          i += t.length;
          continue;
        }
      }
    }
    current.text += text[i];
    ++i;
  }
  if (!current.text.empty()) spans.push_back(current);
  return spans;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const RichSpan& s : ParseRichText(text)) out += s.text;
  return out;
}

}  // namespace engine::UI
