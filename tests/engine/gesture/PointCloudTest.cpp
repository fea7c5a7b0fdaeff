/*
 * Tests the point-cloud gesture recogniser with drawings made in code. Helpers sample strokes
 * along straight lines and can redraw a shape scaled, shifted and jittered; the tests then wrap
 * the points in gestures, classify them against a small template set and check the winning name
 * and its score. The last test covers reading a template from XML, where bad text must give no
 * gesture and one logged error. Scores run from 0 to 1, and 0.75 is the line these tests draw
 * between a match and a miss.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/gesture/PointCloud.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

// Points along a polyline, `perSegment` per segment, all in one stroke.
void AddStroke(std::vector<GesturePoint>& out, std::vector<std::pair<float, float>> corners, int strokeId,
               int perSegment = 10) {
  // Needs at least one corner, since the last one is read after the loop. With a single corner the
  // loop does nothing and the stroke is one point.
  for (size_t i = 0; i + 1 < corners.size(); ++i)
    for (int k = 0; k < perSegment; ++k) {
      // With 10 steps t runs from 0 to 0.9, so a segment stops short of its end and the next one
      // starts there. No corner is doubled, and the final corner is added after the loop.
      float t = float(k) / perSegment;
      out.emplace_back(corners[i].first + t * (corners[i + 1].first - corners[i].first),
                       corners[i].second + t * (corners[i + 1].second - corners[i].second), strokeId);
    }
  out.emplace_back(corners.back().first, corners.back().second, strokeId);
}

std::vector<GesturePoint> Tick() {
  std::vector<GesturePoint> p;
  // Two segments of 10 points plus the final corner make 21 points.
  AddStroke(p, {{0, 50}, {30, 0}, {100, 100}}, 0);
  return p;
}

std::vector<GesturePoint> Cross() {
  std::vector<GesturePoint> p;
  // Each diagonal gives 21 points under its own stroke id, so the two strokes weigh the same.
  AddStroke(p, {{0, 0}, {100, 100}}, 0, 20);
  AddStroke(p, {{100, 0}, {0, 100}}, 1, 20);
  return p;
}

// Moved, scaled and jittered copy, as a child's finger would redraw it.
std::vector<GesturePoint> Redraw(std::vector<GesturePoint> p, float scale, float dx, float dy, float jitter,
                                 unsigned seed) {
  // A fixed seed makes the jitter repeatable, so a failing drawing can be produced again.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> j(-jitter, jitter);
  for (GesturePoint& q : p) {
    // Jitter is added after scaling, so it is in the units of the redrawn shape: 4 means up to 4
    // units however large the copy is.
    q.X = q.X * scale + dx + j(rng);
    q.Y = q.Y * scale + dy + j(rng);
  }
  return p;
}

}  // namespace

TEST(PointCloud, IdenticalGestureScoresOne) {
  std::vector<Gesture> set{Gesture(Tick(), "right"), Gesture(Cross(), "wrong")};
  GestureResult r = PointCloudRecognizer::Classify(Gesture(Tick()), set);
  EXPECT_EQ(r.GestureClass, "right");
  // A score of 1 means a cloud distance of 0, which takes identical points after normalising.
  EXPECT_FLOAT_EQ(r.Score, 1.0f);
  // Scale and position do not matter.
  r = PointCloudRecognizer::Classify(Gesture(Redraw(Cross(), 3.5f, -400, 1200, 0, 1)), set);
  EXPECT_EQ(r.GestureClass, "wrong");
  EXPECT_NEAR(r.Score, 1.0f, 1e-4);
}

TEST(PointCloud, NormalisedToThirtyTwoPointsAroundTheOrigin) {
  Gesture g(Redraw(Cross(), 7, 50, 50, 0, 0));
  ASSERT_EQ(g.Points().size(), 32u);
  float cx = 0, cy = 0, minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const GesturePoint& p : g.Points()) {
    cx += p.X, cy += p.Y;
    minX = std::min(minX, p.X), maxX = std::max(maxX, p.X), minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
  }
  // The mean of the 32 points is the origin, and the longer side of their bounding box is 1, so
  // neither place nor size is left to influence a match.
  EXPECT_NEAR(cx / 32, 0, 1e-5);
  EXPECT_NEAR(cy / 32, 0, 1e-5);
  EXPECT_NEAR(std::max(maxX - minX, maxY - minY), 1.0f, 1e-4);
  // Both strokes keep their points: the jump between them is not resampled.
  int second = 0;
  // The comparison adds 1 or 0. Two equally long strokes share 32 points, about 16 each, with one
  // point of slack for rounding.
  for (const GesturePoint& p : g.Points()) second += p.StrokeID == 1;
  EXPECT_GE(second, 15);
  EXPECT_LE(second, 17);
}

TEST(PointCloud, TickAndCrossAreToldApart) {
  // Each shape has a clean template and a jittered one, so either of the two may win.
  std::vector<Gesture> set{Gesture(Tick(), "right"), Gesture(Redraw(Tick(), 1.2f, 5, 0, 2, 9), "right2"),
                           Gesture(Cross(), "cross"), Gesture(Redraw(Cross(), 0.8f, 0, 3, 2, 8), "cross2")};
  struct Case {
    std::vector<GesturePoint> drawing;
    bool tick;
  };
  std::vector<Case> cases;
  for (unsigned seed = 1; seed <= 5; ++seed) {
    cases.push_back({Redraw(Tick(), 2.0f + seed, 100.0f * seed, -30, 4, seed), true});
    // Strokes in the other order and direction: the cloud is the same.
    std::vector<GesturePoint> cross;
    // These strokes are also sampled with 15 steps where the template used 20, so the match cannot
    // lean on equal point counts.
    AddStroke(cross, {{0, 100}, {100, 0}}, 0, 15);
    AddStroke(cross, {{100, 100}, {0, 0}}, 1, 15);
    cases.push_back({Redraw(cross, 0.5f * seed, 10, 10, 3, seed + 100), false});
  }
  for (const Case& c : cases) {
    GestureResult r = PointCloudRecognizer::Classify(Gesture(c.drawing), set);
    // By the score formula, more than 0.75 means a cloud distance below 0.5.
    EXPECT_GT(r.Score, 0.75f) << r.GestureClass;
    // Looking for "right" inside the name accepts both "right" and "right2".
    EXPECT_EQ(r.GestureClass.find("right") != std::string::npos, c.tick) << r.GestureClass << " " << r.Score;
  }
}

TEST(PointCloud, ScoreFallsBelowThresholdForUnrelatedShapes) {
  std::vector<Gesture> set{Gesture(Tick(), "right"), Gesture(Cross(), "cross")};
  // A horizontal zig-zag and a dot: not confident matches.
  std::vector<GesturePoint> zig;
  AddStroke(zig, {{0, 0}, {10, 100}, {20, 0}, {30, 100}, {40, 0}, {50, 100}, {60, 0}}, 0);
  GestureResult r = PointCloudRecognizer::Classify(Gesture(zig), set);
  EXPECT_LE(r.Score, 0.75f) << r.GestureClass;
  // A single point has no path length and no extent, so dividing by either would show up here as a
  // score that is not finite.
  GestureResult dot = PointCloudRecognizer::Classify(Gesture({GesturePoint(5, 5, 0)}), set);
  EXPECT_TRUE(std::isfinite(dot.Score));
  EXPECT_LE(dot.Score, 0.75f);
  // Score is (2 - distance) / 2, never negative.
  float d = PointCloudRecognizer::GreedyCloudMatch(Gesture(zig).Points(), Gesture(Tick()).Points());
  // With one template in the set the best distance is the distance to it, so the score can be
  // worked out from a direct match call.
  EXPECT_NEAR(PointCloudRecognizer::Classify(Gesture(zig), {Gesture(Tick(), "t")}).Score, std::max(0.0f, (2 - d) / 2),
              1e-6);
  // Nothing to compare with gives a score of 0, and an empty gesture below gives an empty class
  // name.
  EXPECT_EQ(PointCloudRecognizer::Classify(Gesture(zig), {}).Score, 0.0f);
  EXPECT_EQ(PointCloudRecognizer::Classify(Gesture(), set).GestureClass, "");
}

TEST(PointCloud, TemplateXml) {
  const char* good = R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<Gesture Name="right" Subject="10" Speed="MEDIUM" NumPts="5">
  <Stroke index="1"><Point X="0" Y="50" T="0"/><Point X="30" Y="0" T="1"/><Point X="100" Y="100" T="2"/></Stroke>
  <Stroke index="2"><Point X="5" Y="5" T="3"/><Point X="6" Y="6" T="4"/></Stroke>
</Gesture>)";
  auto g = GestureIO::ReadGestureFromXML(good, "right.xml");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->Name(), "right");
  EXPECT_EQ(g->Points().size(), 32u);
  // Stroke ids count from 0 in file order, so the second stroke has id 1 although its index
  // attribute says 2.
  EXPECT_EQ(g->Points().back().StrokeID, 1);

  const char* bad[] = {
      "",
      "<Gesture Name='x'><Stroke><Point X='1' Y='2'/></Stroke>",            // unclosed
      "<Shape Name='x'><Stroke><Point X='1' Y='2'/></Stroke></Shape>",       // other root
      "<Gesture Name='x'><Stroke><Point X='1'/></Stroke></Gesture>",         // no Y
      "<Gesture Name='x'><Stroke><Point X='1' Y='nan'/></Stroke></Gesture>", // not finite
      "<Gesture Name='x'><Stroke><Point X='1' Y='2q'/></Stroke></Gesture>",  // trailing junk
      "<Gesture Name='x'><Stroke/></Gesture>",                               // no points
  };
  for (const char* text : bad) {
    std::vector<std::string> errors;
    // The sink holds a reference to this round's error list, so it is removed before the fatal
    // check below can leave the test.
    int id = Log::AddSink([&](LogLevel l, std::string_view m) {
      if (l == LogLevel::Error) errors.emplace_back(m);
    });
    EXPECT_FALSE(GestureIO::ReadGestureFromXML(text, "t.xml")) << text;
    Log::RemoveSink(id);
    ASSERT_EQ(errors.size(), 1u) << text;
    // The name passed in must appear in the message, so a broken template can be traced to its
    // source.
    EXPECT_NE(errors[0].find("t.xml"), std::string::npos);
  }
  // The two tags add 19 bytes to the spaces, which puts the text over the limit.
  std::string huge = std::string("<Gesture>") + std::string(GestureIO::kMaxXmlBytes, ' ') + "</Gesture>";
  EXPECT_FALSE(GestureIO::ReadGestureFromXML(huge));
}
