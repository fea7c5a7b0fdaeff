#pragma once
// Colour value record of the painting surfaces, convertible to and from the engine colour.
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace Rindle::Halvo {

struct MyColor {
  float r = 0, g = 0, b = 0, a = 0;

  MyColor() = default;
  MyColor(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
  MyColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  MyColor(const engine::Color& c) : r(c.r), g(c.g), b(c.b), a(c.a) {}  // NOLINT
  operator engine::Color() const { return {r, g, b, a}; }             // NOLINT

  static const MyColor _clear;
  static const MyColor tiyi_Blue;
  static MyColor clear() { return _clear; }

  // "#" is put in front when missing; a text that does not parse gives all components 0.
  static MyColor TryParseHtmlString(std::string_view text);
  // "(r,g,b,a)" without spaces.
  std::string ToString() const;
};

}  // namespace Rindle::Halvo
