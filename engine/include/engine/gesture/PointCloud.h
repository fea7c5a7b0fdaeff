#pragma once
// Point-cloud recognition of multi-stroke gestures. A gesture is a cloud of points; stroke
// order, direction and count do not matter. Every gesture is resampled to 32 points along
// its strokes, scaled uniformly into the unit box and moved so that its centroid is the
// origin; two clouds are compared by greedy point matching from several start points.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct GesturePoint {
  float X = 0;
  float Y = 0;
  int StrokeID = 0;
  GesturePoint() = default;
  GesturePoint(float x, float y, int strokeId) : X(x), Y(y), StrokeID(strokeId) {}
};

class Gesture {
 public:
  static constexpr int SAMPLING_RESOLUTION = 32;

  Gesture() = default;
  // Normalises `points` at once (an empty list stays empty).
  explicit Gesture(const std::vector<GesturePoint>& points, std::string gestureName = "");

  const std::vector<GesturePoint>& Points() const { return m_points; }
  const std::string& Name() const { return m_name; }

 private:
  std::vector<GesturePoint> m_points;
  std::string m_name;
};

struct GestureResult {
  std::string GestureClass;  // name of the best template; empty when there is none
  float Score = 0;           // max(0, (2 - best distance) / 2), 1 for an identical cloud
};

namespace PointCloudRecognizer {
// Best template for `candidate`. With no templates or an empty candidate: empty class, score 0.
GestureResult Classify(const Gesture& candidate, const std::vector<Gesture>& trainingSet);
// Smallest greedy matching distance between two normalised clouds.
float GreedyCloudMatch(const std::vector<GesturePoint>& points1, const std::vector<GesturePoint>& points2);
}  // namespace PointCloudRecognizer

namespace GestureIO {
// Largest accepted template text.
inline constexpr size_t kMaxXmlBytes = 1u << 20;
// Reads one gesture from XML text:
//   <Gesture Name="class"><Stroke><Point X="1" Y="2" T="0"/>...</Stroke>...</Gesture>
// Each <Stroke> gets the next stroke id, from 0. Attributes other than Name, X and Y are
// ignored. Returns nullopt, with an error log line naming `sourceName`, for malformed,
// oversized or point-less input. No DTD or entity is expanded.
std::optional<Gesture> ReadGestureFromXML(std::string_view xml, std::string_view sourceName = "gesture");
}  // namespace GestureIO

}  // namespace engine
