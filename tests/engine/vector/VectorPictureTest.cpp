/*
 * Feeds SVG text to the parser and checks the triangle meshes, colours, picking and log lines that
 * come out, then tests the polygon triangulator on its own. Expected areas are worked out by hand
 * in viewBox units and compared with the summed mesh area, so a lost hole or an overlapping
 * triangle shows up as a wrong number. One fixture picture serves the mesh, colour and picking
 * tables, so moving a shape in it changes the expected values in several tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/vector/Triangulate.h"
#include "engine/vector/VectorPicture.h"

using namespace engine;

namespace {

// Collects log lines of one level while alive.
struct LogCapture {
  std::vector<std::string> lines;
  int id;
  explicit LogCapture(LogLevel level) {
    // The sink holds this object's address, so a capture must stay where it was built, and the
    // destructor has to remove the sink before the line list goes away.
    id = Log::AddSink([this, level](LogLevel l, std::string_view m) {
      if (l == level) lines.emplace_back(m);
    });
  }
  ~LogCapture() { Log::RemoveSink(id); }
};

// Document order is paint order here: "ghost" and "over" come after "back" and overlap it, which
// the picking test relies on.
const char* kFixture = R"svg(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 300" width="800px" height="600px">
  <style>.st0{fill:#F2C894;} .st1 , .st2 {fill:rgb(0, 128, 255); fill-opacity:0.5}</style>
  <defs><linearGradient id="grad"><stop offset="0" stop-color="#00ff00"/><stop offset="1" stop-color="#000"/></linearGradient></defs>
  <rect id="back" x="0" y="0" width="100" height="50" fill="red"/>
  <path id="frame" fill-rule="evenodd" fill="#abc"
        d="M200,0 h100 v100 h-100 z M220 20 L240 20 L240 40 L220 40 Z"/>
  <path id="sameDir" d="M0 100 H100 V200 H0 Z M20 120 H40 V140 H20 Z"/>
  <path id="oppDir" d="M200 150 H300 V250 H200 Z M220 170 V190 H240 V170 Z"/>
  <g transform="translate(10,20) scale(2)" opacity="0.5">
    <rect id="scaled" width="5" height="5" class="st0" style="fill-opacity:0.5"/>
  </g>
  <circle id="disc" cx="350" cy="50" r="10" class="st1"/>
  <path id="half" d="M330 100 A 10 10 0 0 1 350 100 Z" fill="url(#grad)"/>
  <polygon id="ell" points="0,250 30,250 30,260 10,260 10,290 0,290" class="st0" fill="blue"/>
  <rect id="over" x="50" y="25" width="100" height="50" fill="#00f" style="fill:#0f0"/>
  <rect id="hidden" x="0" y="0" width="10" height="10" display="none"/>
  <rect id="ghost" x="0" y="0" width="10" height="10" fill-opacity="0"/>
  <text x="0" y="0">ignored</text>
</svg>)svg";

// Looks a shape up by id for tests that go on to read it. A missing id is recorded as a failure
// and an empty shape is returned, so the remaining cases of a table still run. The reference
// normally points into the picture and must not outlive it.
const VectorShape& Shape(const VectorPicture& pic, const char* id) {
  const VectorShape* s = pic.FindShape(id);
  EXPECT_NE(s, nullptr) << id;
  // Static, because the function returns a reference to it.
  static VectorShape empty;
  return s ? *s : empty;
}

}  // namespace

// Compares mesh areas with hand-computed ones. For example "scaled" is a 5x5 square under
// scale(2), so 10 * 10 = 100, and "oppDir" is a 100x100 square less a 20x20 hole, so 9600.
TEST(VectorPicture, FixtureMeshesCoverTheirShapes) {
  SvgOptions fine;
  fine.flattenTolerance = 0.01f;  // curves within 1% of their true area
  auto pic = ParseSvg(kFixture, "fixture", fine);
  ASSERT_TRUE(pic);
  // Coordinates stay in viewBox units; the 800x600 pixel width and height of the root element do
  // not scale them.
  EXPECT_EQ(pic->viewBox, Rect(0, 0, 400, 300));
  struct Case {
    const char* id;
    double area;
    double tolerance;
  };
  const Case cases[] = {
      {"back", 5000, 1e-3},           {"frame", 10000 - 400, 1e-3},   // even-odd hole
      {"sameDir", 10000, 1e-3},                                       // non-zero, same direction: no hole
      {"oppDir", 10000 - 400, 1e-3},                                  // non-zero, opposite direction: hole
      {"scaled", 100, 1e-3},          {"disc", M_PI * 100, 0.01},     // flattened within tolerance
      {"half", M_PI * 50, 0.01},      {"ell", 30 * 10 + 10 * 30, 1e-3},
  };
  for (const Case& c : cases) {
    const VectorShape& s = Shape(*pic, c.id);
    // The tolerance is relative: "disc" may miss its 314.16 by 1%, about 3.14, while the
    // straight-edged shapes get 0.1%.
    EXPECT_NEAR(s.Area(), c.area, c.area * c.tolerance) << c.id;
  }
  // A simple polygon with n corners splits into n - 2 triangles: 2 for the rectangle, 4 for the
  // six-cornered L.
  EXPECT_EQ(Shape(*pic, "back").triangleCount(), 2u);
  EXPECT_EQ(Shape(*pic, "ell").triangleCount(), 4u);
  // The scale applies before the translation, so the square grows to 10x10 at the origin and then
  // moves to (10, 20). The other order would put it at (20, 40).
  EXPECT_EQ(Shape(*pic, "scaled").bounds, Rect(10, 20, 10, 10));
  // display="none" drops the element altogether, while a zero fill-opacity keeps the shape in the
  // list and only makes it invisible to picking.
  EXPECT_EQ(pic->FindShape("hidden"), nullptr);
  EXPECT_NE(pic->FindShape("ghost"), nullptr);
}

// Uses the default options, whose flattening may cut at most 0.25 into the circle. With radius 40
// the mesh area must then exceed pi * 39.75^2, about 4963.9, against 5026.5 for the true circle.
TEST(VectorPicture, DefaultFlatteningStaysWithinTolerance) {
  auto pic = ParseSvg(R"(<svg viewBox="0 0 100 100"><circle id="c" cx="50" cy="50" r="40"/></svg>)");
  ASSERT_TRUE(pic);
  const VectorShape& c = Shape(*pic, "c");
  // Flattened points sit on the curve itself; only the chords between them run inside it.
  for (const Vector2& v : c.vertices) EXPECT_NEAR(Vector2::Distance(v, {50, 50}), 40, 1e-3);
  // Chord midpoints lie at most the tolerance inside the circle: area loss bounded by it.
  EXPECT_GT(c.Area(), M_PI * (40 - 0.25) * (40 - 0.25));
}

// Pins which source of a fill wins: a class rule or an inline style goes before the fill
// attribute, and an element with none of them is opaque black. Opacities multiply, so "scaled"
// gets 0.5 * 0.5 = 0.25.
TEST(VectorPicture, FillColoursFollowCascade) {
  auto pic = ParseSvg(kFixture, "fixture");
  ASSERT_TRUE(pic);
  struct Case {
    const char* id;
    Color color;
  };
  const Case cases[] = {
      {"back", {1, 0, 0, 1}},
      {"frame", {0xaa / 255.f, 0xbb / 255.f, 0xcc / 255.f, 1}},
      {"sameDir", {0, 0, 0, 1}},                                      // default fill
      {"scaled", {0xF2 / 255.f, 0xC8 / 255.f, 0x94 / 255.f, 0.25f}},  // class fill, style opacity x group opacity
      {"disc", {0, 128 / 255.f, 1, 0.5f}},                            // rule with a selector list
      {"half", {0, 1, 0, 1}},                                         // gradient: its first stop
      {"ell", {0xF2 / 255.f, 0xC8 / 255.f, 0x94 / 255.f, 1}},         // class beats the attribute
      {"over", {0, 1, 0, 1}},                                         // style beats the attribute
  };
  for (const Case& c : cases) EXPECT_EQ(Shape(*pic, c.id).fill, c.color) << c.id;
}

// Picking takes a point in viewBox units and gives an index into shapes, or -1 when nothing
// visible is hit. The point (60, 30) lies both in "back" (x 0 to 100, y 0 to 50) and in "over" (x
// 50 to 150, y 25 to 75), and the later one is returned.
TEST(VectorPicture, PickTopmostShape) {
  auto pic = ParseSvg(kFixture, "fixture");
  ASSERT_TRUE(pic);
  struct Case {
    Vector2 p;
    const char* id;  // nullptr: nothing
  };
  const Case cases[] = {
      {{5, 5}, "back"},       // "ghost" above it is fully transparent
      {{60, 30}, "over"},     // overlap: the later element wins
      {{120, 60}, "over"},
      {{230, 30}, nullptr},   // inside the even-odd hole
      {{210, 10}, "frame"},
      {{30, 130}, "sameDir"},
      {{230, 180}, nullptr},  // inside the opposite-direction hole
      {{350, 50}, "disc"},
      {{20, 280}, nullptr},   // in the notch of the L shape
      {{5, 280}, "ell"},
      {{399, 299}, nullptr},
  };
  for (const Case& c : cases) {
    int i = pic->PickTopmost(c.p);
    if (!c.id) {
      EXPECT_EQ(i, -1) << c.p << " picked " << (i >= 0 ? pic->shapes[size_t(i)].id : "");
    } else {
      // Must stop the test here, since -1 cast to size_t would index far outside the list.
      ASSERT_GE(i, 0) << c.p;
      EXPECT_EQ(pic->shapes[size_t(i)].id, c.id) << c.p;
    }
  }
}

// Every refused input gives a null picture and exactly one error line, and for parsed text that
// line names the source passed in.
TEST(VectorPicture, MalformedInputIsRefusedWithALog) {
  SvgOptions small;
  // The last case is well-formed but 5 + 100 + 6 = 111 bytes long, so only this limit can refuse
  // it.
  small.maxBytes = 64;
  struct Case {
    std::string text;
    SvgOptions options;
  };
  const Case cases[] = {
      {"", {}},
      {"not xml at all", {}},
      {"<svg><rect></svg>", {}},
      {"<html><rect width='1' height='1'/></html>", {}},
      {std::string("<svg>") + std::string(100, ' ') + "</svg>", small},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the count per input; one shared by the loop would add the
    // lines up.
    LogCapture errors(LogLevel::Error);
    EXPECT_FALSE(ParseSvg(c.text, "bad.svg", c.options)) << c.text;
    ASSERT_EQ(errors.lines.size(), 1u) << c.text;
    EXPECT_NE(errors.lines[0].find("bad.svg"), std::string::npos);
  }
  LogCapture errors(LogLevel::Error);
  EXPECT_FALSE(LoadSvgFile("/nonexistent/picture.svg"));
  EXPECT_EQ(errors.lines.size(), 1u);
}

// A fault in path data is milder than one in the XML: the picture is still returned, with one
// warning. The square is already closed when "L 5 x" fails to parse, so its full area of 100
// survives.
TEST(VectorPicture, BrokenPathDataKeepsWhatWasRead) {
  LogCapture warnings(LogLevel::Warning);
  auto pic = ParseSvg(R"(<svg viewBox="0 0 10 10"><path id="p" d="M0 0 L10 0 L10 10 L0 10 Z L 5 x"/></svg>)", "p.svg");
  ASSERT_TRUE(pic);
  EXPECT_NEAR(Shape(*pic, "p").Area(), 100, 1e-3);
  EXPECT_EQ(warnings.lines.size(), 1u);
}

TEST(VectorPicture, PathCommandsRelativeAndSmoothForms) {
  // The same 10x10 square written in several ways, and curves that return to their start.
  struct Case {
    const char* d;
    // Zero means that no shape may be produced at all, and a negative value asks only for some
    // positive area. Other values must be met within 1%.
    double area;
  };
  // Packed numbers need care: in "1010 0" the two arc flags are the single digits 1 and 0, which
  // leaves 10 0 as the end point, and "l.5.5" reads as .5 and .5.
  const Case cases[] = {
      {"M0 0 L10 0 L10 10 L0 10 Z", 100},
      {"m0 0 l10 0 l0 10 l-10 0 z", 100},
      {"M0,0H10V10H0Z", 100},
      {"m0 0 h10 v10 h-10z", 100},
      {"M0 0 10 0 10 10 0 10z", 100},       // implicit linetos after a moveto
      {"M-1-1l.5.5", 0},                    // packed numbers; open two-point path fills nothing
      {"M0 0 C0 0 10 0 10 0 C10 0 10 10 10 10 S0 10 0 10 Z", 100},  // degenerate cubics are straight
      {"M0 0 Q0 0 10 0 T10 10 T 0 10 Z", -1},                      // smooth quadratics: just finite
      {"M0 0 a5 5 0 1 0 10 0 a5 5 0 1 0 -10 0z", M_PI * 25},          // two arcs, relative
      {"M0 0 a5 5 0 1010 0a5 5 0 1 0-10 0z", M_PI * 25},              // packed arc flags
  };
  for (const Case& c : cases) {
    std::string svg = std::string("<svg viewBox='0 0 10 10'><path id='p' d='") + c.d + "'/></svg>";
    SvgOptions fine;
    fine.flattenTolerance = 0.005f;
    auto pic = ParseSvg(svg, "cmd", fine);
    ASSERT_TRUE(pic) << c.d;
    const VectorShape* s = pic->FindShape("p");
    if (c.area == 0) {
      EXPECT_EQ(s, nullptr) << c.d;
      continue;
    }
    // The area checks below dereference the shape, so a null one has to end the test.
    ASSERT_NE(s, nullptr) << c.d;
    if (c.area > 0) EXPECT_NEAR(s->Area(), c.area, c.area * 0.01) << c.d;
    else EXPECT_GT(s->Area(), 0) << c.d;
  }
}

TEST(VectorPicture, ArcsWhoseMathsOverflowBecomeStraightLines) {
  // Radii whose product overflows made the arc's centre NaN, and its step count a NaN cast to int.
  for (const char* d : {"M0 0 A1e152 1e153 0 0 0 10 0 L10 10 Z", "M0 0 A1e153 1e152 30 1 1 10 0 L10 10 Z"}) {
    auto pic = ParseSvg(std::string("<svg viewBox='0 0 10 10'><path id='p' d='") + d + "'/></svg>", "arc");
    ASSERT_TRUE(pic) << d;
    const VectorShape& s = Shape(*pic, "p");
    for (const Vector2& v : s.vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << d;
    // With the arc replaced by a straight line the path is the triangle (0,0), (10,0), (10,10),
    // whose area is 10 * 10 / 2 = 50.
    EXPECT_NEAR(s.Area(), 50, 1.0) << d;
  }
}

TEST(VectorPicture, StrokeBecomesItsOwnMesh) {
  auto pic = ParseSvg(
      R"(<svg viewBox="0 0 100 100"><polyline id="l" points="0,50 100,50" fill="none" stroke="#000" stroke-width="4"/></svg>)");
  ASSERT_TRUE(pic);
  // fill="none" adds no shape, which leaves the stroke at index 0.
  ASSERT_EQ(pic->shapes.size(), 1u);
  EXPECT_TRUE(pic->shapes[0].isStroke);
  EXPECT_NEAR(pic->shapes[0].Area(), 400, 1e-2);
  EXPECT_EQ(pic->PickTopmost({50, 51}), 0);
  EXPECT_EQ(pic->PickTopmost({50, 53}), -1);
}

// Conversion divides by the pixels per unit and turns y upwards. The rectangle's top 20 of 100
// pixels become y 0.8 to 1.0.
TEST(VectorPicture, LocalUnitsFlipYAroundThePivot) {
  auto pic = ParseSvg(R"(<svg viewBox="0 0 200 100"><rect id="r" x="0" y="0" width="50" height="20"/></svg>)");
  ASSERT_TRUE(pic);
  // The pivot is given with y pointing down, so y = 1 is the bottom edge.
  VectorPicture local = ToLocalUnits(*pic, 100, {0, 1});  // bottom-left pivot
  EXPECT_EQ(local.viewBox, Rect(0, 0, 2, 1));
  const VectorShape& r = local.shapes[0];
  EXPECT_NEAR(r.bounds.x, 0, 1e-6);
  EXPECT_NEAR(r.bounds.y, 0.8, 1e-6);
  EXPECT_NEAR(r.bounds.width, 0.5, 1e-6);
  EXPECT_NEAR(r.bounds.height, 0.2, 1e-6);
  EXPECT_TRUE(r.ContainsPoint({0.25f, 0.9f}));
  // This point would be inside if y had not been flipped.
  EXPECT_FALSE(r.ContainsPoint({0.25f, 0.1f}));
  // Mirroring y reverses the winding of a triangle, so the conversion has to reorder corners to
  // keep the cross product positive.
  for (size_t i = 0; i < r.indices.size(); i += 3) {
    const Vector2 &a = r.vertices[r.indices[i]], &b = r.vertices[r.indices[i + 1]], &c = r.vertices[r.indices[i + 2]];
    EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0) << "counter-clockwise";
  }
}

TEST(Triangulate, AreaMatchesPolygonWithHoles) {
  // A comb-shaped concave outer ring with two holes in its solid base.
  std::vector<Vector2> outer{{0, 0}, {100, 0}, {100, 60}, {80, 60}, {80, 20}, {60, 20}, {60, 60},
                             {40, 60}, {40, 20}, {20, 20}, {20, 60}, {0, 60}};
  std::vector<Vector2> hole1{{5, 5}, {15, 5}, {15, 15}, {5, 15}};
  std::vector<Vector2> hole2{{85, 5}, {95, 5}, {95, 15}, {85, 15}};
  std::vector<Vector2> verts;
  std::vector<uint32_t> idx;
  // The outer ring comes first and the holes follow it.
  size_t tris = TriangulatePolygon({outer, hole1, hole2}, verts, idx);
  double area = 0;
  for (size_t i = 0; i < idx.size(); i += 3) {
    const Vector2 &a = verts[idx[i]], &b = verts[idx[i + 1]], &c = verts[idx[i + 2]];
    double cr = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // Checked for each triangle, because one turned the wrong way would cancel area in the sum and
    // could hide an overlap.
    EXPECT_GT(cr, 0);
    area += cr / 2;
  }
  // The sign of SignedArea depends on the ring's direction, hence fabs. The comb is a 100x20 base
  // plus three 20x40 teeth, 4400, and the two 10x10 holes leave 4200.
  double expected = std::fabs(SignedArea(outer)) - 100 - 100;
  EXPECT_NEAR(area, expected, 1e-3);
  // n vertices + 2 per bridge, minus 2.
  EXPECT_EQ(tris, outer.size() + hole1.size() + hole2.size() + 2 * 2 - 2);
}

// Rings without area must give a count of zero and leave the index list untouched; the first three
// calls share one list to show it.
TEST(Triangulate, DegenerateRingsAddNothing) {
  std::vector<Vector2> verts;
  std::vector<uint32_t> idx;
  EXPECT_EQ(TriangulatePolygon({}, verts, idx), 0u);
  EXPECT_EQ(TriangulatePolygon({{{0, 0}, {1, 1}}}, verts, idx), 0u);
  EXPECT_EQ(TriangulatePolygon({{{0, 0}, {1, 1}, {2, 2}, {3, 3}}}, verts, idx), 0u);  // collinear
  EXPECT_TRUE(idx.empty());
  // A self-crossing bow tie still ends, with at most n - 2 triangles.
  size_t n = TriangulatePolygon({{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, verts, idx);
  EXPECT_LE(n, 2u);
}

TEST(VectorPicture, ArbitraryPathDataAndRingsNeverBreakTheBuilder) {
  // Garbage path data and random (often self-crossing) rings: parsing and triangulation must
  // end, and every index must point at a vertex.
  std::mt19937 rng(12345);
  // Holds no quotes or angle brackets, so the generated text stays valid XML and only the path
  // data is garbage. That is why a picture is expected in every round.
  const std::string alphabet = "MmLlHhVvCcSsQqTtAaZz0123456789.-+e, ";
  Log::SetEnabled(false);
  for (int round = 0; round < 300; ++round) {
    std::string d = "M0 0";
    int len = static_cast<int>(rng() % 60);
    for (int i = 0; i < len; ++i) d += alphabet[rng() % alphabet.size()];
    std::string svg = "<svg viewBox='0 0 10 10'><path fill-rule='" + std::string(round % 2 ? "evenodd" : "nonzero") +
                      "' d='" + d + "'/></svg>";
    auto pic = ParseSvg(svg, "fuzz");
    ASSERT_TRUE(pic) << d;
    for (const VectorShape& s : pic->shapes)
      for (uint32_t i : s.indices) ASSERT_LT(i, s.vertices.size()) << d;
  }
  std::uniform_real_distribution<float> coord(-10, 10);
  for (int round = 0; round < 400; ++round) {
    std::vector<std::vector<Vector2>> rings(1 + rng() % 3);
    for (auto& r : rings) {
      size_t n = 3 + rng() % 40;
      // Rounding leaves only 21 x 21 grid positions, so repeated points and collinear edges turn
      // up often.
      for (size_t i = 0; i < n; ++i) r.push_back({std::round(coord(rng)), std::round(coord(rng))});  // many repeats
    }
    std::vector<Vector2> verts;
    std::vector<uint32_t> idx;
    size_t tris = TriangulatePolygon(rings, verts, idx);
    // Both lists start empty in each round, so the returned count must account for every index.
    ASSERT_EQ(idx.size(), tris * 3);
    for (uint32_t i : idx) ASSERT_LT(i, verts.size());
  }
  Log::SetEnabled(true);
}
