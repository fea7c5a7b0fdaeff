#include "engine/vector/Triangulate.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct P {
  double x, y;
};

double Cross(const P& o, const P& a, const P& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

double Area(const std::vector<P>& r) {
  double s = 0;
  for (size_t i = 0, n = r.size(); i < n; ++i) {
    const P& a = r[i];
    const P& b = r[(i + 1) % n];
    s += a.x * b.y - b.x * a.y;
  }
  return s * 0.5;
}

bool Same(const P& a, const P& b) { return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9; }

// Drops repeated and collinear points; collinear runs only add slivers to the ear search.
std::vector<P> Clean(const std::vector<Vector2>& in) {
  std::vector<P> r;
  r.reserve(in.size());
  for (const Vector2& v : in) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
    P p{v.x, v.y};
    if (r.empty() || !Same(r.back(), p)) r.push_back(p);
  }
  while (r.size() > 1 && Same(r.front(), r.back())) r.pop_back();
  bool changed = true;
  while (changed && r.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < r.size() && r.size() >= 3; ++i) {
      size_t n = r.size();
      const P& a = r[(i + n - 1) % n];
      const P& b = r[i];
      const P& c = r[(i + 1) % n];
      double len = std::hypot(c.x - a.x, c.y - a.y);
      if (std::fabs(Cross(a, b, c)) <= 1e-12 * std::max(1.0, len * len) || Same(a, b)) {
        r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        --i;
      }
    }
  }
  if (r.size() < 3) r.clear();
  return r;
}

bool InTriangle(const P& a, const P& b, const P& c, const P& p) {
  // Counter-clockwise triangle; points on the boundary count as inside so that a
  // vertex touching the ear's edge blocks it.
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Joins a clockwise hole into the counter-clockwise outer ring with a pair of bridge edges
// (the mutually visible vertex pair found along a ray towards +x).
bool MergeHole(std::vector<P>& outer, const std::vector<P>& hole) {
  size_t mi = 0;
  for (size_t i = 1; i < hole.size(); ++i)
    if (hole[i].x > hole[mi].x) mi = i;
  const P m = hole[mi];
  double bestX = INFINITY;
  size_t edge = SIZE_MAX;
  P hit{};
  const size_t n = outer.size();
  for (size_t i = 0; i < n; ++i) {
    const P& a = outer[i];
    const P& b = outer[(i + 1) % n];
    // Seen from inside a counter-clockwise ring, the edges to the right run upwards.
    if (!(a.y <= m.y && m.y <= b.y && a.y < b.y)) continue;
    double x = a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
    if (x >= m.x && x < bestX) {
      bestX = x;
      edge = i;
      hit = {x, m.y};
    }
  }
  if (edge == SIZE_MAX) return false;
  size_t ai = edge, bi = (edge + 1) % n;
  size_t pi;
  if (Same(outer[ai], hit)) pi = ai;
  else if (Same(outer[bi], hit)) pi = bi;
  else {
    pi = outer[ai].x > outer[bi].x ? ai : bi;
    // A reflex vertex inside the triangle (m, hit, p) would hide p; take the one closest
    // in angle to the ray instead.
    P a = m, b = hit, c = outer[pi];
    if (Cross(a, b, c) < 0) std::swap(b, c);
    double bestAngle = INFINITY, bestDist = INFINITY;
    for (size_t i = 0; i < n; ++i) {
      if (i == pi) continue;
      const P& v = outer[i];
      const P& prev = outer[(i + n - 1) % n];
      const P& next = outer[(i + 1) % n];
      if (Cross(prev, v, next) >= 0) continue;  // convex
      if (!InTriangle(a, b, c, v) || v.x < m.x) continue;
      double dx = v.x - m.x, dy = std::fabs(v.y - m.y);
      double ang = std::atan2(dy, dx);
      double dist = dx * dx + dy * dy;
      if (ang < bestAngle - 1e-12 || (std::fabs(ang - bestAngle) <= 1e-12 && dist < bestDist)) {
        bestAngle = ang;
        bestDist = dist;
        pi = i;
      }
    }
  }
  std::vector<P> merged;
  merged.reserve(outer.size() + hole.size() + 2);
  merged.insert(merged.end(), outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(pi) + 1);
  for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(mi + k) % hole.size()]);
  merged.push_back(outer[pi]);
  merged.insert(merged.end(), outer.begin() + static_cast<std::ptrdiff_t>(pi) + 1, outer.end());
  outer.swap(merged);
  return true;
}

}  // namespace

float SignedArea(const std::vector<Vector2>& ring) {
  double s = 0;
  for (size_t i = 0, n = ring.size(); i < n; ++i) {
    const Vector2& a = ring[i];
    const Vector2& b = ring[(i + 1) % n];
    s += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(s * 0.5);
}

bool RingContains(const std::vector<Vector2>& ring, Vector2 p) {
  bool in = false;
  for (size_t i = 0, n = ring.size(), j = n - 1; i < n; j = i++) {
    const Vector2& a = ring[i];
    const Vector2& b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

size_t TriangulatePolygon(const std::vector<std::vector<Vector2>>& rings, std::vector<Vector2>& vertices,
                          std::vector<uint32_t>& indices) {
  if (rings.empty()) return 0;
  std::vector<P> outer = Clean(rings[0]);
  if (outer.empty() || std::fabs(Area(outer)) < 1e-12) return 0;
  if (Area(outer) < 0) std::reverse(outer.begin(), outer.end());

  std::vector<std::vector<P>> holes;
  for (size_t i = 1; i < rings.size(); ++i) {
    std::vector<P> h = Clean(rings[i]);
    if (h.empty() || std::fabs(Area(h)) < 1e-12) continue;
    if (Area(h) > 0) std::reverse(h.begin(), h.end());
    holes.push_back(std::move(h));
  }
  // Rightmost holes first, so that every later bridge still sees the outer ring.
  std::sort(holes.begin(), holes.end(), [](const std::vector<P>& a, const std::vector<P>& b) {
    auto mx = [](const std::vector<P>& r) {
      double m = -INFINITY;
      for (const P& p : r) m = std::max(m, p.x);
      return m;
    };
    return mx(a) > mx(b);
  });
  for (const auto& h : holes) MergeHole(outer, h);

  const size_t n = outer.size();
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  for (const P& p : outer) vertices.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});

  std::vector<size_t> prev(n), next(n);
  for (size_t i = 0; i < n; ++i) {
    prev[i] = (i + n - 1) % n;
    next[i] = (i + 1) % n;
  }
  auto isEar = [&](size_t i) {
    const P& a = outer[prev[i]];
    const P& b = outer[i];
    const P& c = outer[next[i]];
    if (Cross(a, b, c) <= 0) return false;
    for (size_t j = next[next[i]]; j != prev[i]; j = next[j]) {
      const P& p = outer[j];
      if (Same(p, a) || Same(p, b) || Same(p, c)) continue;
      // Only reflex (or flat) corners can reach into an ear of a simple polygon.
      if (Cross(outer[prev[j]], p, outer[next[j]]) > 0) continue;
      if (InTriangle(a, b, c, p)) return false;
    }
    return true;
  };

  size_t remaining = n, added = 0, cur = 0, sinceEar = 0;
  auto emit = [&](size_t i) {
    if (Cross(outer[prev[i]], outer[i], outer[next[i]]) > 0) {
      indices.push_back(base + static_cast<uint32_t>(prev[i]));
      indices.push_back(base + static_cast<uint32_t>(i));
      indices.push_back(base + static_cast<uint32_t>(next[i]));
      ++added;
    }
    next[prev[i]] = next[i];
    prev[next[i]] = prev[i];
    --remaining;
  };
  while (remaining > 3) {
    if (isEar(cur)) {
      size_t nx = next[cur];
      emit(cur);
      cur = nx;
      sinceEar = 0;
      continue;
    }
    cur = next[cur];
    if (++sinceEar > remaining) {
      // No ear left: the ring self-intersects or is numerically degenerate. Clip the
      // flattest convex corner (or any corner) so the loop always ends.
      size_t pick = cur;
      double best = -INFINITY;
      size_t j = cur;
      for (size_t k = 0; k < remaining; ++k, j = next[j]) {
        double c = Cross(outer[prev[j]], outer[j], outer[next[j]]);
        if (c > best) { best = c; pick = j; }
      }
      cur = next[pick];
      emit(pick);
      sinceEar = 0;
    }
  }
  if (remaining == 3) emit(cur);
  return added;
}

}  // namespace engine
