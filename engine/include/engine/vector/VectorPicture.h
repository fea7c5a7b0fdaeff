#pragma once
// Vector pictures: an SVG subset turned into coloured triangle meshes, one mesh per painted
// element, in document (drawing) order.
//
// Supported: <svg> (viewBox, width, height), <g>, <path> (M L H V C S Q T A Z, relative and
// absolute; arcs and curves are flattened), <polygon>, <polyline>, <rect> (rx/ry), <circle>,
// <ellipse>; transforms translate/scale/rotate/skewX/skewY/matrix; fill (#rgb, #rrggbb,
// rgb(), basic names, url(#gradient) = its first stop colour), fill-opacity, opacity,
// fill-rule (nonzero, evenodd), stroke and stroke-width (drawn as a separate mesh after the
// fill), presentation attributes, style="" and simple class rules from <style>. Text,
// images, masks, clip paths and filters are ignored.
//
// Coordinates stay in the document's user units with y pointing down, as authored;
// `ToLocalUnits` converts a picture to engine units (y up) for display and picking.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct VectorShape {
  std::string id;  // the element's id attribute, or empty
  Color fill;      // alpha includes fill-opacity / stroke-opacity and inherited opacity
  std::vector<Vector2> vertices;
  std::vector<uint32_t> indices;  // triangle list
  Rect bounds;
  bool isStroke = false;  // true for the outline mesh of a stroked element

  size_t triangleCount() const { return indices.size() / 3; }
  // Sum of the triangles' areas.
  float Area() const;
  // True when p lies inside one of the triangles (edges included).
  bool ContainsPoint(Vector2 p) const;
};

struct VectorPicture {
  std::vector<VectorShape> shapes;  // drawing order: later shapes are drawn on top
  Rect viewBox;                     // from viewBox, else width/height, else the content bounds

  // The topmost shape containing p (index into `shapes`), or -1. Fully transparent shapes
  // are skipped.
  int PickTopmost(Vector2 p) const;
  const VectorShape* FindShape(std::string_view id) const;
  // Bounds of every shape together (empty rect when there is none).
  Rect ContentBounds() const;
};

struct SvgOptions {
  // Largest accepted document; bigger input is refused.
  size_t maxBytes = 8u * 1024u * 1024u;
  // Largest distance, in user units, between a curve and its flattened polyline.
  float flattenTolerance = 0.25f;
};

// Parses SVG text. Returns nullopt (and writes an error log line naming `sourceName`) for
// input that is not a well-formed SVG document within the size bound. Unsupported
// elements are skipped; a path whose data breaks off keeps the part read so far (with a
// warning), as SVG viewers do.
std::optional<VectorPicture> ParseSvg(std::string_view text, std::string_view sourceName = "svg",
                                      const SvgOptions& options = {});
// Reads and parses a file; nullopt and an error log line when it cannot be read.
std::optional<VectorPicture> LoadSvgFile(const std::string& path, const SvgOptions& options = {});

// A copy of `picture` in engine units: x' = (x - pivot.x) / pixelsPerUnit and
// y' = (pivot.y - y) / pixelsPerUnit, where `pivot` is given as a fraction of the view box
// (0,0 = its top-left corner, (0,1) its bottom-left corner as seen). Triangle winding is
// kept counter-clockwise.
VectorPicture ToLocalUnits(const VectorPicture& picture, float pixelsPerUnit = 100.0f,
                           Vector2 pivot = {0.5f, 0.5f});

// Parses an SVG/CSS colour ("#rgb", "#rrggbb", "#rrggbbaa", "rgb(r,g,b)", "rgba(...)",
// basic names). nullopt for "none" and for unknown text.
std::optional<Color> ParseSvgColor(std::string_view text);

}  // namespace engine
