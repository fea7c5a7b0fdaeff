/*
 * Turns SVG text into a VectorPicture of flat-coloured triangle meshes. Text or a file passes a
 * size limit and an XML parse, then one Builder collects style rules and gradients from the whole
 * tree before walking it again to draw, so a definition may come after its use. For each shape
 * element the walk resolves style and transform, flattens the outline into shared subpath lists of
 * transformed points, and hands these to the fill and stroke mesh builders. Malformed lengths,
 * colours, transforms and path data cost a fallback value or part of a shape, while an oversized
 * input, bad XML or a non-svg root yields no picture.
 */
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/vector/Triangulate.h"
#include "engine/vector/VectorPicture.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Pt {
  double x = 0, y = 0;
};

// Holds the six numbers in the order of SVG's matrix(a,b,c,d,e,f): (a,b) is the image of the x
// axis, (c,d) that of the y axis and (e,f) the translation. The defaults form the identity.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  Pt operator()(Pt p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // The product applies the right operand first: (A * B)(p) equals A(B(p)). Callers therefore put
  // the parent transform on the left and the local one on the right.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.e + c * o.f + e,
            b * o.e + d * o.f + f};
  }
  // Largest stretch of the transform, used to size flattening steps and stroke widths.
  double MaxScale() const { return std::sqrt(std::max(a * a + b * b, c * c + d * d)); }
  // Square root of the area scale. A transform that stretches x by 2 and y by 8 has determinant 16
  // and gives 4; one that collapses the plane gives 0.
  double MeanScale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& ch : r) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return r;
}

// Drops a namespace prefix, so "svg:path" and "path" compare equal. The result points into the
// given name, which must outlive it.
std::string_view LocalName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? std::string_view(colon + 1) : std::string_view(name);
}

// Number scanner shared by path data, point lists, transforms and lengths.
class Scanner {
 public:
  explicit Scanner(std::string_view s) : m_s(s) {}
  void SkipSeparators() {
    while (m_pos < m_s.size() && (std::isspace(static_cast<unsigned char>(m_s[m_pos])) || m_s[m_pos] == ','))
      ++m_pos;
  }
  // This and Peek move past separators before they answer, so neither is a pure query; later reads
  // start at the next significant character.
  bool AtEnd() {
    SkipSeparators();
    return m_pos >= m_s.size();
  }
  // Returns '\0' at the end of the input, so a caller needs no separate bounds check before
  // testing the character.
  char Peek() {
    SkipSeparators();
    return m_pos < m_s.size() ? m_s[m_pos] : '\0';
  }
  // Steps over exactly one character without a bounds check. Call it after Peek, which has already
  // placed the position on the character to consume.
  void Advance() { ++m_pos; }
  // Finds the extent of one number by hand, then lets from_chars convert that range. Stopping at
  // the first character that cannot continue the number is what splits packed path data: "10-5"
  // reads as 10 and -5, and "1.5.5" as 1.5 and .5. On failure the position stays at the start of
  // the token, so the caller can report or reinterpret it.
  bool Number(double& out) {
    SkipSeparators();
    size_t start = m_pos, p = m_pos;
    if (p < m_s.size() && (m_s[p] == '+' || m_s[p] == '-')) ++p;
    size_t digits = 0;
    while (p < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[p]))) ++p, ++digits;
    if (p < m_s.size() && m_s[p] == '.') {
      ++p;
      while (p < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[p]))) ++p, ++digits;
    }
    // A digit is needed on at least one side of the point; a lone sign or "." is not a number.
    if (digits == 0) return false;
    if (p < m_s.size() && (m_s[p] == 'e' || m_s[p] == 'E')) {
      // The exponent is taken only when a digit follows it. In "2em" the scan therefore ends after
      // the 2 and leaves "em" unread instead of failing.
      size_t q = p + 1;
      if (q < m_s.size() && (m_s[q] == '+' || m_s[q] == '-')) ++q;
      if (q < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[q]))) {
        while (q < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[q]))) ++q;
        p = q;
      }
    }
    const char* b = m_s.data() + start;
    // from_chars does not accept a leading plus sign, which SVG allows.
    if (*b == '+') ++b;
    auto res = std::from_chars(b, m_s.data() + p, out);
    // A value outside the range of double, such as 1e999, counts as a failed read, so callers see
    // finite numbers on success.
    if (res.ec != std::errc() || !std::isfinite(out)) return false;
    m_pos = p;
    return true;
  }
  // Arc flags may be written without separators ("a1 1 0 011 1").
  bool Flag(bool& out) {
    SkipSeparators();
    if (m_pos < m_s.size() && (m_s[m_pos] == '0' || m_s[m_pos] == '1')) {
      // Consumes a single character, so "011" yields the flags 0 and 1 and leaves the last 1 for
      // the x coordinate. Number would swallow all three digits.
      out = m_s[m_pos++] == '1';
      return true;
    }
    return false;
  }
  std::string_view Rest() const { return m_s.substr(m_pos); }

 private:
  std::string_view m_s;
  size_t m_pos = 0;
};

// Text after the number is not examined, so "12px" gives 12. Missing, empty or non-numeric text
// gives the fallback, which lets callers pass a negative one to detect absence.
double ParseLength(const char* text, double fallback) {
  if (!text || !*text) return fallback;
  Scanner sc(text);
  double v;
  return sc.Number(v) ? v : fallback;
}

// Parses a whole transform list or nothing: one unknown function, wrong argument count or stray
// character rejects the entire string. An empty string gives the identity.
std::optional<Affine> ParseTransform(std::string_view s) {
  Affine m;
  size_t pos = 0;
  while (true) {
    while (pos < s.size() && (std::isspace(static_cast<unsigned char>(s[pos])) || s[pos] == ',')) ++pos;
    if (pos >= s.size()) break;
    size_t open = s.find('(', pos);
    size_t close = s.find(')', pos);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    std::string name = Lower(Trim(s.substr(pos, open - pos)));
    Scanner sc(s.substr(open + 1, close - open - 1));
    std::vector<double> v;
    double x;
    while (sc.Number(x)) v.push_back(x);
    // Number stops at the first thing it cannot read, so leftover text here means a malformed
    // argument rather than the end of the list.
    if (!sc.AtEnd()) return std::nullopt;
    Affine t;
    if (name == "matrix" && v.size() == 6) {
      t = {v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (name == "translate" && (v.size() == 1 || v.size() == 2)) {
      t.e = v[0];
      t.f = v.size() == 2 ? v[1] : 0;
    } else if (name == "scale" && (v.size() == 1 || v.size() == 2)) {
      t.a = v[0];
      t.d = v.size() == 2 ? v[1] : v[0];
    } else if (name == "rotate" && (v.size() == 1 || v.size() == 3)) {
      double r = v[0] * kPi / 180.0, cs = std::cos(r), sn = std::sin(r);
      Affine rot{cs, sn, -sn, cs, 0, 0};
      if (v.size() == 3) {
        // Rotation about a point: move the centre to the origin, rotate, move back. The rightmost
        // factor acts first.
        t = Affine{1, 0, 0, 1, v[1], v[2]} * rot * Affine{1, 0, 0, 1, -v[1], -v[2]};
      } else {
        t = rot;
      }
    } else if (name == "skewx" && v.size() == 1) {
      t.c = std::tan(v[0] * kPi / 180.0);
    } else if (name == "skewy" && v.size() == 1) {
      t.b = std::tan(v[0] * kPi / 180.0);
    } else {
      return std::nullopt;
    }
    // Functions are appended on the right, so the last one listed acts on the point first.
    // "translate(10,0) scale(2)" takes x = 3 to 6 and then to 16.
    m = m * t;
    pos = close + 1;
  }
  return m;
}

// The table is built on the first call and shared afterwards. Keys must be lower case because
// ParseSvgColor lowers the text before it looks here.
const std::map<std::string, Color>& NamedColors() {
  static const std::map<std::string, Color> table = [] {
    auto c = [](int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); };
    return std::map<std::string, Color>{
        {"black", c(0, 0, 0)},        {"white", c(255, 255, 255)},  {"red", c(255, 0, 0)},
        {"lime", c(0, 255, 0)},       {"green", c(0, 128, 0)},      {"blue", c(0, 0, 255)},
        {"yellow", c(255, 255, 0)},   {"cyan", c(0, 255, 255)},     {"aqua", c(0, 255, 255)},
        {"magenta", c(255, 0, 255)},  {"fuchsia", c(255, 0, 255)},  {"gray", c(128, 128, 128)},
        {"grey", c(128, 128, 128)},   {"silver", c(192, 192, 192)}, {"maroon", c(128, 0, 0)},
        {"olive", c(128, 128, 0)},    {"navy", c(0, 0, 128)},       {"purple", c(128, 0, 128)},
        {"teal", c(0, 128, 128)},     {"orange", c(255, 165, 0)},   {"pink", c(255, 192, 203)},
        {"brown", c(165, 42, 42)},    {"gold", c(255, 215, 0)},     {"lightgray", c(211, 211, 211)},
        {"darkgray", c(169, 169, 169)}, {"transparent", Color(0, 0, 0, 0)}};
  }();
  return table;
}

// Returns -1 for a character that is not a hex digit; ParseSvgColor relies on that to reject a
// string before it combines digits.
int Hex(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// None means that no mesh is produced. A transparent colour is different: it is Solid with alpha 0
// and still produces a shape.
struct Paint {
  enum Kind { None, Solid } kind = None;
  Color color;
};

// The defaults are the style in force above the root element: black fill, no stroke, width 1. Each
// element starts from a copy of its parent's style, and the opacities are folded into the colour's
// alpha only when a mesh is emitted.
struct Style {
  Paint fill{Paint::Solid, Color::black()};
  double fillOpacity = 1;
  bool evenOdd = false;
  Paint stroke;
  double strokeWidth = 1;
  double strokeOpacity = 1;
  double opacity = 1;  // product of the ancestors' and the element's group opacity
};

struct CssRule {
  std::string selector;  // ".cls", "#id" or a tag name
  std::vector<std::pair<std::string, std::string>> decls;
};

// Splits "key: value; key: value" text into pairs, keeping their order and any duplicates, so that
// applying them in turn lets the last one win. Keys are lowered and values keep their case because
// they may hold ids. Pieces without a colon or with an empty key are dropped.
std::vector<std::pair<std::string, std::string>> ParseDecls(std::string_view s) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t semi = s.find(';', pos);
    // The last declaration may lack its semicolon; it then runs to the end of the text.
    if (semi == std::string_view::npos) semi = s.size();
    std::string_view decl = s.substr(pos, semi - pos);
    size_t colon = decl.find(':');
    if (colon != std::string_view::npos) {
      std::string key = Lower(Trim(decl.substr(0, colon)));
      std::string_view value = Trim(decl.substr(colon + 1));
      // The marker is cut off so that the value can be parsed, and it gives the declaration no
      // extra priority.
      if (value.size() > 10 && Lower(value.substr(value.size() - 10)) == "!important")
        value = Trim(value.substr(0, value.size() - 10));
      if (!key.empty()) out.emplace_back(key, std::string(value));
    }
    pos = semi + 1;
  }
  return out;
}

// Reads a stylesheet into flat rules, one per selector, so "a, .b { ... }" becomes two rules
// sharing the same declarations. Their order is kept because ResolveStyle applies matches in
// sequence.
std::vector<CssRule> ParseCss(std::string text) {
  std::vector<CssRule> rules;
  for (size_t c; (c = text.find("/*")) != std::string::npos;) {
    size_t e = text.find("*/", c + 2);
    // A comment that is not closed removes the rest of the sheet, which also guarantees that the
    // loop ends.
    text.erase(c, e == std::string::npos ? std::string::npos : e + 2 - c);
  }
  // The view refers to the text after the comments are gone; changing the string past this point
  // would invalidate it.
  std::string_view s = text;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t open = s.find('{', pos);
    if (open == std::string_view::npos) break;
    size_t close = s.find('}', open);
    if (close == std::string_view::npos) break;
    auto decls = ParseDecls(s.substr(open + 1, close - open - 1));
    std::string_view sels = s.substr(pos, open - pos);
    size_t sp = 0;
    while (sp <= sels.size()) {
      size_t comma = sels.find(',', sp);
      if (comma == std::string_view::npos) comma = sels.size();
      std::string_view sel = Trim(sels.substr(sp, comma - sp));
      // Selectors with combinators, attribute tests or pseudo-classes are dropped, since
      // ResolveStyle compares a selector as one plain string.
      if (!sel.empty() && sel.find_first_of(" >+~[:") == std::string_view::npos) rules.push_back({std::string(sel), decls});
      sp = comma + 1;
    }
    pos = close + 1;
  }
  return rules;
}

// A gradient is reduced to one flat colour: that of its first stop, or failing that, of the
// gradient named by href, stored without its '#'.
struct Gradient {
  std::optional<Color> firstStop;
  std::string href;
};

struct Region {
  std::vector<std::vector<Vector2>> rings;
};

class Builder {
 public:
  // Keeps a reference to the options and a view of the source name, so both must outlive the
  // builder.
  Builder(const SvgOptions& options, std::string_view source) : m_opt(options), m_source(source) {}

  // Definitions are collected first so that the walk can resolve every rule and gradient. The view
  // box comes from the viewBox attribute, else from a positive width and height, else from the
  // bounds of what was drawn.
  std::optional<VectorPicture> Run(const pugi::xml_node& root) {
    CollectDefs(root);
    VectorPicture pic;
    bool haveViewBox = false;
    if (const char* vb = root.attribute("viewBox").as_string(nullptr)) {
      Scanner sc(vb);
      double v[4];
      // All four numbers must parse and the sizes must not be negative. A box that fails this
      // leaves haveViewBox false, so width and height get their turn.
      if (sc.Number(v[0]) && sc.Number(v[1]) && sc.Number(v[2]) && sc.Number(v[3]) && v[2] >= 0 && v[3] >= 0) {
        pic.viewBox = Rect(float(v[0]), float(v[1]), float(v[2]), float(v[3]));
        haveViewBox = true;
      } else {
        Log::Warning("SVG " + std::string(m_source) + ": bad viewBox \"" + vb + "\" ignored");
      }
    }
    if (!haveViewBox) {
      double w = ParseLength(root.attribute("width").as_string(nullptr), -1);
      double h = ParseLength(root.attribute("height").as_string(nullptr), -1);
      if (w > 0 && h > 0) {
        pic.viewBox = Rect(0, 0, float(w), float(h));
        haveViewBox = true;
      }
    }
    Style style;
    Walk(root, Affine{}, style, pic, true);
    // The content bounds exist only once the walk has filled the picture, hence this comes last.
    if (!haveViewBox) pic.viewBox = pic.ContentBounds();
    return pic;
  }

 private:
  // Visits the whole tree, including defs and the other containers that Walk skips, because style
  // sheets and gradients usually live there.
  void CollectDefs(const pugi::xml_node& root) {
    std::vector<pugi::xml_node> stack{root};
    while (!stack.empty()) {
      pugi::xml_node n = stack.back();
      stack.pop_back();
      std::string_view name = LocalName(n.name());
      if (name == "style") {
        std::string css;
        for (pugi::xml_node t : n.children())
          if (t.type() == pugi::node_pcdata || t.type() == pugi::node_cdata) css += t.value();
        auto rules = ParseCss(css);
        m_css.insert(m_css.end(), rules.begin(), rules.end());
      } else if (name == "linearGradient" || name == "radialGradient") {
        Gradient g;
        const char* href = n.attribute("xlink:href").as_string(nullptr);
        if (!href) href = n.attribute("href").as_string(nullptr);
        // Only references within the same document are followed; the '#' is dropped to match the
        // keys of m_gradients.
        if (href && href[0] == '#') g.href = href + 1;
        for (pugi::xml_node stop : n.children()) {
          if (LocalName(stop.name()) != "stop") continue;
          std::string color = stop.attribute("stop-color").as_string("black");
          double op = stop.attribute("stop-opacity").as_double(1.0);
          // Style declarations are read after the attributes and so override them.
          for (auto& [k, v] : ParseDecls(stop.attribute("style").as_string())) {
            if (k == "stop-color") color = v;
            if (k == "stop-opacity") op = ParseLength(v.c_str(), 1.0);
          }
          if (auto c = ParseSvgColor(color)) {
            c->a *= static_cast<float>(std::clamp(op, 0.0, 1.0));
            g.firstStop = c;
          }
          // Only the first stop counts, even when its colour cannot be parsed; firstStop then
          // stays empty and the href decides.
          break;
        }
        if (const char* id = n.attribute("id").as_string(nullptr)) m_gradients[id] = g;
      }
      // Children are pushed last to first so that the stack pops them in document order. That
      // order matters: later style rules override earlier ones, and a later gradient with a
      // repeated id replaces the former.
      for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling())
        if (c.type() == pugi::node_element) stack.push_back(c);
    }
  }

  // Follows href links until a gradient with a colour is found. The depth limit ends chains that
  // refer back to themselves, such as a to b to a.
  std::optional<Color> GradientColor(const std::string& id, int depth = 0) const {
    auto it = m_gradients.find(id);
    if (it == m_gradients.end() || depth > 8) return std::nullopt;
    if (it->second.firstStop) return it->second.firstStop;
    if (!it->second.href.empty()) return GradientColor(it->second.href, depth + 1);
    return std::nullopt;
  }

  // Turns a paint value into a flat colour or None. Text that cannot be understood yields the
  // parent's paint, as "inherit" does.
  Paint ParsePaint(std::string_view v, const Paint& inherited) const {
    v = Trim(v);
    std::string lv = Lower(v);
    if (lv == "none") return {};
    if (lv == "inherit") return inherited;
    if (lv == "currentcolor") return {Paint::Solid, Color::black()};
    if (lv.rfind("url(", 0) == 0) {
      // Lowering changes no lengths, so positions found in lv are valid in v. The id is cut from v
      // because ids are matched with their case intact.
      size_t hash = lv.find('#'), close = lv.find(')');
      if (hash != std::string::npos && close != std::string::npos && close > hash) {
        std::string id(v.substr(hash + 1, close - hash - 1));
        if (auto c = GradientColor(id)) return {Paint::Solid, *c};
      }
      // A fallback colour may follow the reference.
      if (close != std::string::npos) {
        if (auto c = ParseSvgColor(v.substr(close + 1))) return {Paint::Solid, *c};
      }
      // A reference that resolves to no colour and has no usable fallback is painted black, so the
      // shape stays visible.
      return {Paint::Solid, Color::black()};
    }
    if (auto c = ParseSvgColor(v)) return {Paint::Solid, *c};
    return inherited;
  }

  // Applies one property to s. Inherited paint and opacity are computed from parent, not from s,
  // so a repeated declaration replaces the earlier one: two opacity values of 0.5 give half the
  // parent's opacity, not a quarter. Unknown keys are ignored.
  void ApplyProperty(const std::string& key, const std::string& value, const Style& parent, Style& s) const {
    if (key == "fill") s.fill = ParsePaint(value, parent.fill);
    else if (key == "stroke") s.stroke = ParsePaint(value, parent.stroke);
    else if (key == "fill-opacity") s.fillOpacity = std::clamp(ParseLength(value.c_str(), 1.0), 0.0, 1.0);
    else if (key == "stroke-opacity") s.strokeOpacity = std::clamp(ParseLength(value.c_str(), 1.0), 0.0, 1.0);
    else if (key == "stroke-width") s.strokeWidth = std::max(0.0, ParseLength(value.c_str(), 1.0));
    else if (key == "fill-rule") s.evenOdd = Lower(Trim(value)) == "evenodd";
    else if (key == "opacity") s.opacity = parent.opacity * std::clamp(ParseLength(value.c_str(), 1.0), 0.0, 1.0);
  }

  // Presentation attributes first, then class/tag/id rules, then the style attribute.
  bool ResolveStyle(const pugi::xml_node& n, const Style& parent, Style& s) const {
    // Starting from the parent's style is what makes properties inherit; the declarations gathered
    // below overwrite single fields.
    s = parent;
    std::vector<std::pair<std::string, std::string>> props;
    static const char* kProps[] = {"fill",         "stroke",    "fill-opacity", "stroke-opacity", "stroke-width",
                                   "fill-rule",    "opacity",   "display",      "visibility"};
    for (const char* p : kProps)
      if (const char* v = n.attribute(p).as_string(nullptr)) props.emplace_back(p, v);
    std::string_view tag = LocalName(n.name());
    std::string id = n.attribute("id").as_string();
    std::vector<std::string> classes;
    {
      std::istringstream cls(n.attribute("class").as_string());
      for (std::string c; cls >> c;) classes.push_back("." + c);
    }
    // Matching rules are appended in sheet order whatever their kind. Among them the later rule
    // wins, without weighing an id against a class or a tag.
    for (const CssRule& r : m_css) {
      bool match = r.selector == tag || (!id.empty() && r.selector == "#" + id) ||
                   std::find(classes.begin(), classes.end(), r.selector) != classes.end();
      if (match) props.insert(props.end(), r.decls.begin(), r.decls.end());
    }
    auto inline_ = ParseDecls(n.attribute("style").as_string());
    props.insert(props.end(), inline_.begin(), inline_.end());
    // The last display value decides. A false result makes Walk drop the element and its whole
    // subtree.
    bool visible = true;
    for (auto& [k, v] : props) {
      if (k == "display") visible = Lower(Trim(v)) != "none";
      else if (k == "visibility") { /* hidden elements are still laid out; their paint is skipped below */ }
      else ApplyProperty(k, v, parent, s);
    }
    // This needs its own pass after all properties are applied; otherwise a fill declared after
    // visibility would bring the paint back.
    for (auto& [k, v] : props)
      if (k == "visibility" && (Lower(Trim(v)) == "hidden" || Lower(Trim(v)) == "collapse")) {
        s.fill = {};
        s.stroke = {};
      }
    return visible;
  }

  // Draws one element and, for containers, its children in document order. Transform and style are
  // passed down by reference and copied per level, so siblings cannot affect each other. Drawing
  // state in the members is valid only while a single shape is being built.
  void Walk(const pugi::xml_node& n, const Affine& parentM, const Style& parentStyle, VectorPicture& pic,
            bool isRoot) {
    std::string_view name = LocalName(n.name());
    // The contents of these elements are not drawn in place. Gradients and style sheets inside
    // them have already been read by CollectDefs.
    static const char* kSkipped[] = {"defs",  "clipPath", "mask",     "symbol",         "pattern",        "marker",
                                     "metadata", "title", "desc",     "text",           "image",          "style",
                                     "filter", "linearGradient", "radialGradient", "script", "foreignObject", "use"};
    for (const char* sk : kSkipped)
      if (name == sk) return;
    Style style;
    if (!ResolveStyle(n, parentStyle, style)) return;
    Affine m = parentM;
    if (const char* t = n.attribute("transform").as_string(nullptr)) {
      if (auto a = ParseTransform(t)) m = m * *a;
      else Log::Warning("SVG " + std::string(m_source) + ": transform \"" + t + "\" not understood, ignored");
    }
    // A nested svg is shifted by its x and y, inside its own transform. The root's position is
    // ignored.
    if (name == "svg" && !isRoot) {
      m = m * Affine{1, 0, 0, 1, ParseLength(n.attribute("x").as_string(nullptr), 0),
                     ParseLength(n.attribute("y").as_string(nullptr), 0)};
    }
    if (name == "svg" || name == "g" || name == "a" || name == "switch") {
      for (pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element) Walk(c, m, style, pic, false);
      return;
    }
    // The builders below transform points as they store them, so the matrix must be set and the
    // lists emptied before any of them runs.
    m_m = m;
    m_subpaths.clear();
    m_closed.clear();
    // PathData may stop at an error; the subpaths stored up to then are still filled and stroked
    // below.
    if (name == "path") PathData(n.attribute("d").as_string());
    else if (name == "polygon" || name == "polyline") PointList(n.attribute("points").as_string(), name == "polygon");
    else if (name == "rect") RectElement(n);
    else if (name == "circle") {
      double r = ParseLength(n.attribute("r").as_string(nullptr), 0);
      EllipseElement(ParseLength(n.attribute("cx").as_string(nullptr), 0), ParseLength(n.attribute("cy").as_string(nullptr), 0), r, r);
    } else if (name == "ellipse") {
      EllipseElement(ParseLength(n.attribute("cx").as_string(nullptr), 0), ParseLength(n.attribute("cy").as_string(nullptr), 0),
                     ParseLength(n.attribute("rx").as_string(nullptr), 0), ParseLength(n.attribute("ry").as_string(nullptr), 0));
    } else if (name == "line") {
      MoveTo({ParseLength(n.attribute("x1").as_string(nullptr), 0), ParseLength(n.attribute("y1").as_string(nullptr), 0)});
      LineTo({ParseLength(n.attribute("x2").as_string(nullptr), 0), ParseLength(n.attribute("y2").as_string(nullptr), 0)});
      // A line encloses no area, so only its stroke matters.
      style.fill = {};
    } else {
      return;  // unknown element: not drawn
    }
    std::string id = n.attribute("id").as_string();
    // The fill is emitted before the stroke, so the stroke's shape follows it in the picture's
    // list.
    if (style.fill.kind == Paint::Solid) EmitFill(id, style, pic);
    if (style.stroke.kind == Paint::Solid && style.strokeWidth > 0) EmitStroke(id, style, pic);
  }

  // --- geometry building (points are stored already transformed) ---
  void MoveTo(Pt p) {
    m_subpaths.emplace_back();
    m_closed.push_back(false);
    m_subpaths.back().push_back(m_m(p));
  }
  // Without an open subpath the point starts one, so a line has somewhere to attach.
  void LineTo(Pt p) {
    if (m_subpaths.empty()) MoveTo(p);
    else m_subpaths.back().push_back(m_m(p));
  }
  // Only sets a flag and stores no extra point. EmitStroke adds the closing segment from it, while
  // EmitFill treats each ring as closed either way.
  void Close() {
    if (!m_closed.empty()) m_closed.back() = true;
  }
  // Number of equal parameter steps that keeps a Bezier's chords within the tolerance. The chord
  // error falls with the square of the count, hence the root: deviation 10, factor 0.75 and
  // tolerance 0.1 give sqrt(75) = 8.7, so 9 steps. The result lies between 1 and 256.
  int Steps(double deviation, double factor) const {
    // The floor keeps the division below away from zero when the tolerance is zero or negative.
    double tol = std::max(1e-4, static_cast<double>(m_opt.flattenTolerance));
    double n = std::ceil(std::sqrt(factor * deviation / tol));
    if (!std::isfinite(n)) n = 1;
    return static_cast<int>(std::clamp(n, 1.0, 256.0));
  }
  // Appends the curve without p0, which must already be the last stored point, so a subpath must
  // exist. The control points are transformed first: an affine map of a Bezier is the Bezier of
  // the mapped points, and the tolerance then applies in output units.
  void Cubic(Pt p0, Pt p1, Pt p2, Pt p3) {
    Pt a = m_m(p0), b = m_m(p1), c = m_m(p2), d = m_m(p3);
    double d1 = std::hypot(a.x - 2 * b.x + c.x, a.y - 2 * b.y + c.y);
    double d2 = std::hypot(b.x - 2 * c.x + d.x, b.y - 2 * c.y + d.y);
    // The second derivative is at most 6 times the larger second difference, and a chord's error
    // is at most an eighth of it times the step squared; 6/8 gives the factor.
    int n = Steps(std::max(d1, d2), 0.75);
    for (int i = 1; i <= n; ++i) {
      double t = double(i) / n, u = 1 - t;
      double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
      m_subpaths.back().push_back({w0 * a.x + w1 * b.x + w2 * c.x + w3 * d.x, w0 * a.y + w1 * b.y + w2 * c.y + w3 * d.y});
    }
  }
  void Quad(Pt p0, Pt p1, Pt p2) {
    Pt a = m_m(p0), b = m_m(p1), c = m_m(p2);
    // A quadratic's second derivative is twice its second difference, so the factor is 2/8.
    int n = Steps(std::hypot(a.x - 2 * b.x + c.x, a.y - 2 * b.y + c.y), 0.25);
    for (int i = 1; i <= n; ++i) {
      double t = double(i) / n, u = 1 - t;
      m_subpaths.back().push_back({u * u * a.x + 2 * u * t * b.x + t * t * c.x, u * u * a.y + 2 * u * t * b.y + t * t * c.y});
    }
  }
  // Elliptical arc from p0 to p1, endpoint parametrisation converted to centre form.
  void Arc(Pt p0, double rx, double ry, double angleDeg, bool large, bool sweep, Pt p1) {
    // Equal end points do not determine an ellipse, so nothing is drawn. This is why
    // EllipseElement uses two arcs.
    if (p0.x == p1.x && p0.y == p1.y) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // A zero radius degenerates to a straight line, and the divisions below need both radii to be
    // non-zero.
    if (rx == 0 || ry == 0) {
      LineTo(p1);
      return;
    }
    double phi = angleDeg * kPi / 180.0, cs = std::cos(phi), sn = std::sin(phi);
    // Half the chord, turned into the ellipse's own axes. In that frame the chord's midpoint is
    // the origin and the end points are (x1, y1) and (-x1, -y1).
    double dx = (p0.x - p1.x) / 2, dy = (p0.y - p1.y) / 2;
    double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
    double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // Above 1 the ellipse is too small to reach both points, so both radii grow by the same
    // factor. Radii of 5 for points 20 apart give lambda 4 and become 10, which puts the centre on
    // the midpoint.
    if (lambda > 1) {
      double s = std::sqrt(lambda);
      rx *= s;
      ry *= s;
    }
    double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // Rounding can push the numerator slightly below zero when the ellipse only just fits; the
    // clamp keeps the root real.
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two ellipses pass through both points, and the flags choose the centre. From (0,0) to
    // (10,10) with radius 10, small arc and sweep set, coef stays +1 and the centre is (0,10);
    // with both flags equal it would be (10,0).
    if (large == sweep) coef = -coef;
    double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
    double cx = cs * cxp - sn * cyp + (p0.x + p1.x) / 2, cy = sn * cxp + cs * cyp + (p0.y + p1.y) / 2;
    // Signed angle from the first vector to the second, within a half turn either way. The lines
    // after it add or remove a full turn to get the direction that sweep asks for.
    auto angle = [](double ux, double uy, double vx, double vy) {
      return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    double t1 = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
    double dt = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
    if (!sweep && dt > 0) dt -= 2 * kPi;
    if (sweep && dt < 0) dt += 2 * kPi;
    // Radii near the top of the double range overflow the centre's maths; such an arc is
    // drawn as the straight line it practically is.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(t1) || !std::isfinite(dt)) {
      LineTo(p1);
      return;
    }
    double r = std::max(rx, ry) * m_m.MaxScale();
    double tol = std::max(1e-4, static_cast<double>(m_opt.flattenTolerance));
    // A chord spanning angle s lies r * (1 - cos(s/2)) from its circle, which solved for the
    // tolerance gives this step. With r = 100 and tolerance 0.1 the step is about 0.089 radians,
    // so a half turn takes 36 segments. A radius within the tolerance uses quarter turns.
    double step = r > tol ? 2 * std::acos(std::max(-1.0, 1 - tol / r)) : kPi / 2;
    int n = static_cast<int>(std::clamp(std::ceil(std::fabs(dt) / std::max(step, 1e-3)), 2.0, 256.0));
    for (int i = 1; i <= n; ++i) {
      double t = t1 + dt * i / n;
      // The last point is the given end point itself, so rounding in the angles cannot open a gap
      // before the next segment.
      Pt p = i == n ? p1
                    : Pt{cx + rx * std::cos(t) * cs - ry * std::sin(t) * sn, cy + rx * std::cos(t) * sn + ry * std::sin(t) * cs};
      m_subpaths.back().push_back(m_m(p));
    }
  }

  // Runs the path commands one segment per loop. The pen position, subpath start and last control
  // point stay in untransformed path coordinates; the geometry methods apply the matrix. On an
  // error it warns and returns, leaving the segments already stored.
  void PathData(std::string_view d) {
    Scanner sc(d);
    Pt cur, start, lastCtrl;
    char cmd = 0, prevCmd = 0;
    auto fail = [&](const char* why) {
      Log::Warning("SVG " + std::string(m_source) + ": path data " + why + " near \"" +
                   std::string(sc.Rest().substr(0, 20)) + "\"; the rest of the path is ignored");
    };
    while (!sc.AtEnd()) {
      char ch = sc.Peek();
      // A letter sets a new command; otherwise the previous one repeats with fresh numbers. 'e' is
      // excluded because it can only be part of an exponent.
      if (std::isalpha(static_cast<unsigned char>(ch)) && ch != 'e' && ch != 'E') {
        cmd = ch;
        sc.Advance();
      } else if (cmd == 0) {
        fail("does not start with a command");
        return;
      } else if (cmd == 'M') {
        // "M0 0 10 0 10 10" is thus one moveto and two linetos.
        cmd = 'L';  // further pairs after a moveto are linetos
      } else if (cmd == 'm') {
        cmd = 'l';
      } else if (cmd == 'Z' || cmd == 'z') {
        fail("has numbers after a close");
        return;
      }
      bool rel = std::islower(static_cast<unsigned char>(cmd));
      // Taken once per segment, so in a relative curve every control point is measured from the
      // segment's start rather than from the point before it. A leading "m" is measured from (0,0)
      // and so acts as absolute.
      Pt base = rel ? cur : Pt{};
      auto num = [&](double& v) { return sc.Number(v); };
      auto pt = [&](Pt& p) {
        if (!num(p.x) || !num(p.y)) return false;
        p.x += base.x;
        p.y += base.y;
        return true;
      };
      char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
      // The curve methods append to the last subpath without checking that one exists; this test
      // guarantees it.
      if (m_subpaths.empty() && up != 'M') {
        fail("does not start with a moveto");
        return;
      }
      switch (up) {
        case 'M': {
          Pt p;
          if (!pt(p)) return fail("has a bad moveto");
          MoveTo(p);
          cur = start = p;
          break;
        }
        case 'L': {
          Pt p;
          if (!pt(p)) return fail("has a bad lineto");
          AfterClose(cur);
          LineTo(p);
          cur = p;
          break;
        }
        case 'H': {
          double x;
          if (!num(x)) return fail("has a bad horizontal lineto");
          // Must come before cur changes: after a close, the new subpath has to begin at the old
          // position, not at the line's end.
          AfterClose(cur);
          cur.x = x + (rel ? cur.x : 0);
          LineTo(cur);
          break;
        }
        case 'V': {
          double y;
          if (!num(y)) return fail("has a bad vertical lineto");
          AfterClose(cur);
          cur.y = y + (rel ? cur.y : 0);
          LineTo(cur);
          break;
        }
        case 'C': {
          Pt a, b, p;
          if (!pt(a) || !pt(b) || !pt(p)) return fail("has a bad curveto");
          AfterClose(cur);
          Cubic(cur, a, b, p);
          lastCtrl = b;
          cur = p;
          break;
        }
        case 'S': {
          Pt b, p;
          if (!pt(b) || !pt(p)) return fail("has a bad smooth curveto");
          char pu = static_cast<char>(std::toupper(static_cast<unsigned char>(prevCmd)));
          // The first control point mirrors the previous one about the current point: with cur
          // (10,0) and lastCtrl (8,5) it is (12,-5). After any command other than C or S, lastCtrl
          // is not meaningful and the current point is used.
          Pt a = (pu == 'C' || pu == 'S') ? Pt{2 * cur.x - lastCtrl.x, 2 * cur.y - lastCtrl.y} : cur;
          AfterClose(cur);
          Cubic(cur, a, b, p);
          lastCtrl = b;
          cur = p;
          break;
        }
        case 'Q': {
          Pt a, p;
          if (!pt(a) || !pt(p)) return fail("has a bad quadratic curveto");
          AfterClose(cur);
          Quad(cur, a, p);
          lastCtrl = a;
          cur = p;
          break;
        }
        case 'T': {
          Pt p;
          if (!pt(p)) return fail("has a bad smooth quadratic curveto");
          char pu = static_cast<char>(std::toupper(static_cast<unsigned char>(prevCmd)));
          // The mirrored point is stored back into lastCtrl below, so a run of T commands keeps
          // reflecting from one implied control point to the next.
          Pt a = (pu == 'Q' || pu == 'T') ? Pt{2 * cur.x - lastCtrl.x, 2 * cur.y - lastCtrl.y} : cur;
          AfterClose(cur);
          Quad(cur, a, p);
          lastCtrl = a;
          cur = p;
          break;
        }
        case 'A': {
          double rx, ry, ang;
          bool large, sweep;
          Pt p;
          if (!num(rx) || !num(ry) || !num(ang) || !sc.Flag(large) || !sc.Flag(sweep) || !pt(p))
            return fail("has a bad arc");
          AfterClose(cur);
          Arc(cur, rx, ry, ang, large, sweep, p);
          cur = p;
          break;
        }
        case 'Z': {
          Close();
          // The pen returns to the subpath's start, and relative commands after the close are
          // measured from there.
          cur = start;
          m_pendingStart = start;
          // The new subpath is not opened yet, because a moveto may follow and would leave a stray
          // one behind.
          m_afterClose = true;
          break;
        }
        default:
          return fail("has an unknown command");
      }
      if (up != 'Z') m_afterClose = false;
      if (up == 'M') m_afterClose = false;
      prevCmd = cmd;
    }
  }
  // A drawing command right after a close starts a new subpath at the closed one's start.
  void AfterClose(Pt cur) {
    if (m_afterClose) {
      MoveTo(cur);
      m_afterClose = false;
    }
  }

  void PointList(std::string_view s, bool closed) {
    Scanner sc(s);
    Pt p;
    bool first = true;
    while (sc.Number(p.x)) {
      if (!sc.Number(p.y)) break;  // an odd trailing number is dropped, as viewers do
      if (first) MoveTo(p);
      else LineTo(p);
      first = false;
    }
    if (!sc.AtEnd()) Log::Warning("SVG " + std::string(m_source) + ": bad points list, the rest is ignored");
    if (closed) Close();
  }

  void RectElement(const pugi::xml_node& n) {
    double x = ParseLength(n.attribute("x").as_string(nullptr), 0), y = ParseLength(n.attribute("y").as_string(nullptr), 0);
    double w = ParseLength(n.attribute("width").as_string(nullptr), 0), h = ParseLength(n.attribute("height").as_string(nullptr), 0);
    if (w <= 0 || h <= 0) return;
    double rx = ParseLength(n.attribute("rx").as_string(nullptr), -1), ry = ParseLength(n.attribute("ry").as_string(nullptr), -1);
    // Each radius that is missing or negative takes the other's value. With both missing they stay
    // negative, clamp to 0 and give square corners.
    if (rx < 0 && ry >= 0) rx = ry;
    if (ry < 0 && rx >= 0) ry = rx;
    // Clamping comes after the copy, since each axis has its own limit: rx 8 on a 10 wide, 4 high
    // rectangle becomes rx 5 and ry 2.
    rx = std::clamp(rx, 0.0, w / 2);
    ry = std::clamp(ry, 0.0, h / 2);
    if (rx <= 0 || ry <= 0) {
      MoveTo({x, y});
      LineTo({x + w, y});
      LineTo({x + w, y + h});
      LineTo({x, y + h});
    } else {
      MoveTo({x + rx, y});
      LineTo({x + w - rx, y});
      Arc({x + w - rx, y}, rx, ry, 0, false, true, {x + w, y + ry});
      LineTo({x + w, y + h - ry});
      Arc({x + w, y + h - ry}, rx, ry, 0, false, true, {x + w - rx, y + h});
      LineTo({x + rx, y + h});
      Arc({x + rx, y + h}, rx, ry, 0, false, true, {x, y + h - ry});
      LineTo({x, y + ry});
      Arc({x, y + ry}, rx, ry, 0, false, true, {x + rx, y});
    }
    Close();
  }

  void EllipseElement(double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    MoveTo({cx + rx, cy});
    // Two half turns, since an arc that ends where it starts draws nothing. Points half a turn
    // apart already fix the centre, so the large flag has no effect here.
    Arc({cx + rx, cy}, rx, ry, 0, false, true, {cx - rx, cy});
    Arc({cx - rx, cy}, rx, ry, 0, false, true, {cx + rx, cy});
    Close();
  }

  // --- meshes ---
  static Rect BoundsOf(const std::vector<Vector2>& v) {
    if (v.empty()) return {};
    float x0 = v[0].x, y0 = v[0].y, x1 = x0, y1 = y0;
    for (const Vector2& p : v) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }

  // Splits the subpaths into regions (an outer ring with its holes) by nesting depth and
  // the fill rule, then triangulates each region. Crossing rings are triangulated apart.
  void EmitFill(const std::string& id, const Style& style, VectorPicture& pic) {
    std::vector<std::vector<Vector2>> rings;
    for (auto& sp : m_subpaths) {
      // Fewer than three points, or zero area, cannot be filled. Dropping such rings also means
      // that every ring kept has a definite direction.
      if (sp.size() < 3) continue;
      std::vector<Vector2> r;
      r.reserve(sp.size());
      for (Pt p : sp) r.push_back({float(p.x), float(p.y)});
      if (std::fabs(SignedArea(r)) <= 0) continue;
      rings.push_back(std::move(r));
    }
    if (rings.empty()) return;
    const size_t n = rings.size();
    std::vector<double> area(n);
    std::vector<int> dir(n), parent(n, -1);
    for (size_t i = 0; i < n; ++i) {
      double a = SignedArea(rings[i]);
      area[i] = std::fabs(a);
      dir[i] = a > 0 ? 1 : -1;
    }
    std::vector<Rect> box(n);
    for (size_t i = 0; i < n; ++i) box[i] = BoundsOf(rings[i]);
    auto within = [&](size_t inner, size_t outer) {
      return box[inner].xMin() >= box[outer].xMin() && box[inner].xMax() <= box[outer].xMax() &&
             box[inner].yMin() >= box[outer].yMin() && box[inner].yMax() <= box[outer].yMax();
    };
    // Finds each ring's parent: the smallest ring that encloses it. A parent's area is strictly
    // larger, so parent chains cannot loop, and identical rings do not nest in each other.
    for (size_t i = 0; i < n; ++i) {
      double best = INFINITY;
      for (size_t j = 0; j < n; ++j) {
        // The box test keeps compound paths of many separate rings cheap.
        if (i == j || area[j] <= area[i] || area[j] >= best || !within(i, j)) continue;
        // A ring lies inside another when most of its points do (robust to shared points).
        size_t inside = 0;
        for (const Vector2& p : rings[i]) inside += RingContains(rings[j], p) ? 1 : 0;
        if (inside * 2 > rings[i].size()) {
          best = area[j];
          parent[i] = static_cast<int>(j);
        }
      }
    }
    // Winding (or depth) of the area just inside each ring.
    std::vector<int> wind(n, 0);
    // Adds up the ring and all its ancestors. Under nonzero, a ring inside another gives 1 + 1 = 2
    // when both turn the same way and 1 - 1 = 0, a hole, when they are opposed. Under even-odd the
    // depth is counted, so that ring gets 2 and is a hole either way.
    for (size_t i = 0; i < n; ++i) {
      int w = 0;
      for (int k = static_cast<int>(i); k >= 0; k = parent[static_cast<size_t>(k)])
        w += style.evenOdd ? 1 : dir[static_cast<size_t>(k)];
      wind[i] = w;
    }
    auto filled = [&](int i) {
      if (i < 0) return false;
      int w = wind[static_cast<size_t>(i)];
      return style.evenOdd ? (w % 2) != 0 : w != 0;
    };
    std::vector<int> owner(n, -1);
    std::vector<size_t> outers;
    for (size_t i = 0; i < n; ++i) {
      // A ring starts a region where filling begins, that is, filled inside and empty around it. A
      // filled ring in a filled parent changes nothing and is left out; an island inside a hole
      // becomes a region of its own.
      if (filled(int(i)) && !filled(parent[i])) {
        owner[i] = int(i);
        outers.push_back(i);
      }
    }
    VectorShape shape;
    shape.id = id;
    shape.fill = style.fill.color;
    shape.fill.a *= static_cast<float>(style.fillOpacity * style.opacity);
    for (size_t o : outers) {
      std::vector<std::vector<Vector2>> region{rings[o]};
      for (size_t i = 0; i < n; ++i) {
        // Holes are the opposite change: empty inside with a filled parent. Climbing from that
        // parent passes through filled rings until it meets the one that began the region, so the
        // search ends at an owner.
        if (filled(int(i)) || !filled(parent[i])) continue;
        // The hole belongs to the nearest enclosing outer ring.
        int k = parent[i];
        while (k >= 0 && owner[static_cast<size_t>(k)] != k) k = parent[static_cast<size_t>(k)];
        if (k == int(o)) region.push_back(rings[i]);
      }
      TriangulatePolygon(region, shape.vertices, shape.indices);
    }
    if (shape.indices.empty()) return;
    shape.bounds = BoundsOf(shape.vertices);
    pic.shapes.push_back(std::move(shape));
  }

  // Strokes become one quad per segment plus a small disc at every join.
  void EmitStroke(const std::string& id, const Style& style, VectorPicture& pic) {
    // Points are already transformed, so the width must be scaled here. One mean factor is used
    // for all directions, so the stroke has the same width everywhere even under an uneven scale.
    double hw = style.strokeWidth * m_m.MeanScale() / 2;
    // Written as a negation so that a NaN width is rejected along with zero.
    if (!(hw > 0)) return;
    VectorShape shape;
    shape.id = id;
    shape.isStroke = true;
    shape.fill = style.stroke.color;
    shape.fill.a *= static_cast<float>(style.strokeOpacity * style.opacity);
    auto addTri = [&](Pt a, Pt b, Pt c) {
      double cr = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      if (cr == 0) return;
      // Swapping two corners gives all triangles the same winding, whichever way the segment or
      // disc was built.
      if (cr < 0) std::swap(b, c);
      uint32_t base = static_cast<uint32_t>(shape.vertices.size());
      for (Pt p : {a, b, c}) shape.vertices.push_back({float(p.x), float(p.y)});
      shape.indices.insert(shape.indices.end(), {base, base + 1, base + 2});
    };
    auto disc = [&](Pt c) {
      const int seg = 8;
      for (int i = 0; i < seg; ++i) {
        double t0 = 2 * kPi * i / seg, t1 = 2 * kPi * (i + 1) / seg;
        addTri(c, {c.x + hw * std::cos(t0), c.y + hw * std::sin(t0)}, {c.x + hw * std::cos(t1), c.y + hw * std::sin(t1)});
      }
    };
    for (size_t s = 0; s < m_subpaths.size(); ++s) {
      std::vector<Pt> pts = m_subpaths[s];
      // Repeating the first point turns the closing edge into an ordinary segment. If the outline
      // already ends there, that segment has zero length and is skipped.
      if (m_closed[s] && pts.size() > 1) pts.push_back(pts.front());
      for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Pt a = pts[i], b = pts[i + 1];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len <= 0) continue;
        double nx = -dy / len * hw, ny = dx / len * hw;
        Pt a0{a.x + nx, a.y + ny}, a1{a.x - nx, a.y - ny}, b0{b.x + nx, b.y + ny}, b1{b.x - nx, b.y - ny};
        addTri(a0, a1, b1);
        addTri(a0, b1, b0);
        // An open path gets no disc at its two ends. On a closed one the last segment also gets a
        // disc, which covers the join at the start point.
        bool interior = i + 2 < pts.size() || (m_closed[s] && pts.size() > 2);
        if (interior) disc(b);
      }
    }
    if (shape.indices.empty()) return;
    shape.bounds = BoundsOf(shape.vertices);
    pic.shapes.push_back(std::move(shape));
  }

  const SvgOptions& m_opt;
  std::string_view m_source;
  std::vector<CssRule> m_css;
  std::map<std::string, Gradient> m_gradients;
  // Scratch state for the shape being built: Walk sets the matrix and clears the lists, and
  // m_closed holds one entry per subpath, so the two lists must grow together.
  Affine m_m;
  std::vector<std::vector<Pt>> m_subpaths;
  std::vector<bool> m_closed;
  Pt m_pendingStart;
  bool m_afterClose = false;
};

}  // namespace

// Accepts hex, rgb/rgba and named colours, ignoring case and outer spaces. An empty result means
// not understood, and callers then choose their own fallback.
std::optional<Color> ParseSvgColor(std::string_view text) {
  std::string_view t = Trim(text);
  if (t.empty()) return std::nullopt;
  if (t[0] == '#') {
    std::string_view h = t.substr(1);
    auto nib = [&](size_t i) { return Hex(h[i]); };
    for (char ch : h)
      if (Hex(ch) < 0) return std::nullopt;
    if (h.size() == 3 || h.size() == 4) {
      // Multiplying by 17 doubles the digit, as the short form requires: f gives 255 and 8 gives
      // 136, the same as 88.
      float a = h.size() == 4 ? nib(3) * 17 / 255.0f : 1.0f;
      return Color(nib(0) * 17 / 255.0f, nib(1) * 17 / 255.0f, nib(2) * 17 / 255.0f, a);
    }
    if (h.size() == 6 || h.size() == 8) {
      auto byte = [&](size_t i) { return (nib(i) * 16 + nib(i + 1)) / 255.0f; };
      return Color(byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f);
    }
    return std::nullopt;
  }
  std::string lower = Lower(t);
  // Matches both rgb( and rgba(; the fourth value is optional under either name and alpha defaults
  // to 1.
  if (lower.rfind("rgb", 0) == 0) {
    size_t open = lower.find('('), close = lower.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    std::string_view inner = std::string_view(lower).substr(open + 1, close - open - 1);
    float ch[4] = {0, 0, 0, 1};
    int count = 0;
    size_t pos = 0;
    while (pos <= inner.size() && count < 4) {
      size_t comma = inner.find_first_of(",/", pos);
      if (comma == std::string_view::npos) comma = inner.size();
      std::string_view part = Trim(inner.substr(pos, comma - pos));
      // Rejects empty channels, including one after a trailing comma.
      if (part.empty()) return std::nullopt;
      double v;
      Scanner sc(part);
      if (!sc.Number(v)) return std::nullopt;
      // The percent sign picks the scale: for a colour channel 50% gives 0.5, while a plain 51 is
      // divided by 255 and gives 0.2. Alpha without the sign is taken as a fraction already.
      bool pct = part.back() == '%';
      if (count < 3) ch[count] = static_cast<float>(std::clamp(pct ? v / 100.0 : v / 255.0, 0.0, 1.0));
      else ch[3] = static_cast<float>(std::clamp(pct ? v / 100.0 : v, 0.0, 1.0));
      ++count;
      pos = comma + 1;
    }
    if (count < 3) return std::nullopt;
    return Color(ch[0], ch[1], ch[2], ch[3]);
  }
  auto it = NamedColors().find(lower);
  if (it != NamedColors().end()) return it->second;
  return std::nullopt;
}

std::optional<VectorPicture> ParseSvg(std::string_view text, std::string_view sourceName, const SvgOptions& options) {
  std::string src(sourceName);
  // Checked before parsing, so an oversized text costs no parser memory.
  if (text.size() > options.maxBytes) {
    Log::Error("SVG " + src + " refused: " + std::to_string(text.size()) + " bytes exceed the limit of " +
               std::to_string(options.maxBytes));
    return std::nullopt;
  }
  pugi::xml_document doc;
  // Escapes are the five predefined ones only; pugixml never expands DTD entities.
  unsigned flags = pugi::parse_default & ~pugi::parse_doctype;
  pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
  if (!res) {
    Log::Error("SVG " + src + " refused: " + res.description() + " at offset " + std::to_string(res.offset));
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  if (!root || LocalName(root.name()) != "svg") {
    Log::Error("SVG " + src + " refused: the root element is not <svg>");
    return std::nullopt;
  }
  // The builder keeps a view of src and the nodes belong to doc; both locals live until Run has
  // returned its picture.
  Builder b(options, src);
  return b.Run(root);
}

std::optional<VectorPicture> LoadSvgFile(const std::string& path, const SvgOptions& options) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("SVG " + path + " cannot be opened");
    return std::nullopt;
  }
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  // A failed tellg returns -1, which the first test catches before the cast to unsigned. The limit
  // is checked before the buffer is allocated, and ParseSvg checks it again for callers that pass
  // text directly.
  if (size < 0 || static_cast<uint64_t>(size) > options.maxBytes) {
    Log::Error("SVG " + path + " refused: larger than the limit of " + std::to_string(options.maxBytes) + " bytes");
    return std::nullopt;
  }
  in.seekg(0);
  std::string data(static_cast<size_t>(size), '\0');
  in.read(data.data(), size);
  return ParseSvg(data, path, options);
}

}  // namespace engine
