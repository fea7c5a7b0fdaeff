#pragma once
// Polygon triangulation for filled vector shapes: ear clipping, holes joined to their
// outer ring through bridge edges first.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Signed area of a closed ring (positive for counter-clockwise in a y-up frame).
float SignedArea(const std::vector<Vector2>& ring);

// Point-in-polygon by the even-odd crossing rule.
bool RingContains(const std::vector<Vector2>& ring, Vector2 p);

// Triangulates one region: rings[0] is the outer boundary, any further rings are holes
// lying inside it. Orientation of the input does not matter. Appends to `vertices` and
// `indices` (indices are offset by the vertices already present) and returns the number of
// triangles added. Degenerate rings (fewer than three distinct points, zero area) are
// ignored; a degenerate outer ring adds nothing.
size_t TriangulatePolygon(const std::vector<std::vector<Vector2>>& rings, std::vector<Vector2>& vertices,
                          std::vector<uint32_t>& indices);

}  // namespace engine
