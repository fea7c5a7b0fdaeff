/*
 * Recognises drawn gestures by comparing point clouds. Building a Gesture resamples its strokes to
 * a fixed number of evenly spaced points, scales them and centres them on the origin, so size and
 * place on the screen stop mattering. Classify picks the training gesture with the smallest greedy
 * matching distance and turns that distance into a score from 0 to 1. ReadGestureFromXML builds
 * the same kind of Gesture from stored strokes, or refuses the input as a whole.
 */
#include "engine/gesture/PointCloud.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/log/Log.h"

namespace engine {
namespace {

float Distance(const GesturePoint& a, const GesturePoint& b) {
  float dx = a.X - b.X, dy = a.Y - b.Y;
  return std::sqrt(dx * dx + dy * dy);
}

float PathLength(const std::vector<GesturePoint>& pts) {
  float len = 0;
  for (size_t i = 1; i < pts.size(); ++i)
    if (pts[i].StrokeID == pts[i - 1].StrokeID) len += Distance(pts[i - 1], pts[i]);
  return len;
}

// Equidistant points along the strokes; the jump between two strokes adds no length.
std::vector<GesturePoint> Resample(std::vector<GesturePoint> pts, int n) {
  std::vector<GesturePoint> out;
  out.reserve(static_cast<size_t>(n));
  // The n samples span n - 1 gaps, so a path of length 9 with n = 4 gives an interval of 3. n must
  // be above 1.
  const float interval = PathLength(pts) / static_cast<float>(n - 1);
  if (!(interval > 0)) {
    // A dot (one point, or strokes of zero length): every sample is the first point. The
    // general loop would divide by the zero interval and never end.
    out.assign(static_cast<size_t>(n), pts.front());
    return out;
  }
  float acc = 0;
  out.push_back(pts.front());
  for (size_t i = 1; i < pts.size() && out.size() < static_cast<size_t>(n); ++i) {
    // The length gathered so far carries over into the next stroke.
    if (pts[i].StrokeID != pts[i - 1].StrokeID) continue;
    float d = Distance(pts[i - 1], pts[i]);
    if (acc + d >= interval && d > 0) {
      // Fraction of this segment still needed to fill the interval: with interval 3, 1 already
      // gathered and a segment of 4, t is 0.5.
      float t = (interval - acc) / d;
      GesturePoint q(pts[i - 1].X + t * (pts[i].X - pts[i - 1].X), pts[i - 1].Y + t * (pts[i].Y - pts[i - 1].Y),
                     pts[i].StrokeID);
      out.push_back(q);
      // The next pass measures from q to the old end point, so one long segment can yield several
      // samples: 0 to 10 at interval 3 gives 3, 6 and 9.
      pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(i), q);  // q starts the next piece
      acc = 0;
    } else {
      acc += d;
    }
  }
  // Rounding may leave the last sample out.
  while (out.size() < static_cast<size_t>(n)) out.push_back(pts.back());
  return out;
}

void Scale(std::vector<GesturePoint>& pts) {
  float minX = std::numeric_limits<float>::max(), minY = minX;
  // lowest() is the most negative float; min() would be the smallest positive one and fail for
  // negative coordinates.
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (const GesturePoint& p : pts) {
    minX = std::min(minX, p.X);
    minY = std::min(minY, p.Y);
    maxX = std::max(maxX, p.X);
    maxY = std::max(maxY, p.Y);
  }
  // One factor serves both axes to keep the proportions: a 4 by 2 drawing becomes 1 by 0.5.
  float size = std::max(maxX - minX, maxY - minY);
  // A dot has no size; it is only moved, never divided by zero.
  float inv = size > 0 ? 1.0f / size : 1.0f;
  for (GesturePoint& p : pts) {
    p.X = (p.X - minX) * inv;
    p.Y = (p.Y - minY) * inv;
  }
}

void TranslateToOrigin(std::vector<GesturePoint>& pts) {
  float cx = 0, cy = 0;
  for (const GesturePoint& p : pts) {
    cx += p.X;
    cy += p.Y;
  }
  // Needs at least one point; the Gesture constructor returns before this for empty input.
  cx /= static_cast<float>(pts.size());
  cy /= static_cast<float>(pts.size());
  for (GesturePoint& p : pts) {
    p.X -= cx;
    p.Y -= cy;
  }
}

// Walks a from start, wrapping round, and pairs each point with the nearest point of b not yet
// taken. Both clouds must have the same size, since n comes from a but also indexes b.
float CloudDistance(const std::vector<GesturePoint>& a, const std::vector<GesturePoint>& b, size_t start) {
  const size_t n = a.size();
  std::vector<bool> matched(n, false);
  float sum = 0;
  size_t i = start;
  do {
    size_t index = 0;
    float best = std::numeric_limits<float>::max();
    for (size_t j = 0; j < n; ++j) {
      if (matched[j]) continue;
      float d = Distance(a[i], b[j]);
      if (d < best) {
        best = d;
        index = j;
      }
    }
    matched[index] = true;
    // Earlier matches had more choice, so they weigh more.
    float weight = 1.0f - static_cast<float>((i - start + n) % n) / static_cast<float>(n);
    // The weight falls with the step, not the index: for n = 4 and start 3, index 0 is step 1 and
    // weighs 0.75.
    sum += weight * best;
    i = (i + 1) % n;
  } while (i != start);
  return sum;
}

}  // namespace

Gesture::Gesture(const std::vector<GesturePoint>& points, std::string gestureName) : m_name(std::move(gestureName)) {
  if (points.empty()) return;
  m_points = Resample(points, SAMPLING_RESOLUTION);
  Scale(m_points);
  TranslateToOrigin(m_points);
}

namespace PointCloudRecognizer {

float GreedyCloudMatch(const std::vector<GesturePoint>& points1, const std::vector<GesturePoint>& points2) {
  const size_t n = points1.size();
  // The largest float marks clouds that cannot be compared, so they never win a smaller-than test.
  if (n == 0 || points2.size() != n) return std::numeric_limits<float>::max();
  const float eps = 0.5f;
  // The step is about the square root of n: for n = 10 it is 3, giving starts 0, 3, 6 and 9.
  size_t step = static_cast<size_t>(std::floor(std::pow(static_cast<double>(n), 1.0 - eps)));
  if (step == 0) step = 1;
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i < n; i += step) {
    best = std::min(best, CloudDistance(points1, points2, i));
    // Greedy pairing depends on which cloud leads, so both directions are tried.
    best = std::min(best, CloudDistance(points2, points1, i));
  }
  return best;
}

GestureResult Classify(const Gesture& candidate, const std::vector<Gesture>& trainingSet) {
  GestureResult result;
  if (candidate.Points().empty()) return result;
  float minDistance = std::numeric_limits<float>::max();
  for (const Gesture& t : trainingSet) {
    if (t.Points().size() != candidate.Points().size()) continue;
    float d = GreedyCloudMatch(candidate.Points(), t.Points());
    // On equal distances the earlier training gesture stays.
    if (d < minDistance) {
      minDistance = d;
      result.GestureClass = t.Name();
    }
  }
  // Nothing was comparable, so the result keeps its defaults instead of getting a score.
  if (result.GestureClass.empty() && minDistance == std::numeric_limits<float>::max()) return result;
  // Distance 0 scores 1, 0.5 scores 0.75, and 2 or more scores 0.
  result.Score = std::max((2.0f - minDistance) / 2.0f, 0.0f);
  return result;
}

}  // namespace PointCloudRecognizer

namespace GestureIO {

namespace {
bool ParseFloat(const char* s, float& out) {
  if (!s) return false;
  while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
  // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand.
  if (*s == '+') ++s;
  const char* end = s + std::char_traits<char>::length(s);
  while (end > s && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r')) --end;
  auto res = std::from_chars(s, end, out);
  // The whole text must be used up, which refuses "1.5abc"; from_chars also reads "inf" and "nan",
  // which isfinite turns away.
  return res.ec == std::errc() && res.ptr == end && std::isfinite(out);
}
}  // namespace

std::optional<Gesture> ReadGestureFromXML(std::string_view xml, std::string_view sourceName) {
  std::string src(sourceName);
  if (xml.size() > kMaxXmlBytes) {
    Log::Error("Gesture " + src + " refused: " + std::to_string(xml.size()) + " bytes exceed the limit of " +
               std::to_string(kMaxXmlBytes));
    return std::nullopt;
  }
  pugi::xml_document doc;
  pugi::xml_parse_result res =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_utf8);
  if (!res) {
    Log::Error("Gesture " + src + " refused: " + res.description() + " at offset " + std::to_string(res.offset));
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "Gesture") {
    Log::Error("Gesture " + src + " refused: the root element is not <Gesture>");
    return std::nullopt;
  }
  std::vector<GesturePoint> points;
  int stroke = -1;
  for (pugi::xml_node s : root.children("Stroke")) {
    // Numbers follow document order from 0, and a stroke without points still uses one up.
    ++stroke;
    for (pugi::xml_node p : s.children("Point")) {
      GesturePoint gp;
      gp.StrokeID = stroke;
      // A missing attribute arrives as null and fails in ParseFloat, instead of passing as 0.
      if (!ParseFloat(p.attribute("X").as_string(nullptr), gp.X) ||
          !ParseFloat(p.attribute("Y").as_string(nullptr), gp.Y)) {
        Log::Error("Gesture " + src + " refused: a point of stroke " + std::to_string(stroke) +
                   " has no valid X and Y");
        return std::nullopt;
      }
      points.push_back(gp);
    }
  }
  if (points.empty()) {
    Log::Error("Gesture " + src + " refused: it has no points");
    return std::nullopt;
  }
  return Gesture(points, root.attribute("Name").as_string());
}

}  // namespace GestureIO
}  // namespace engine
