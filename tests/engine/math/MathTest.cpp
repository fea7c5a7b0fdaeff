/*
 * Checks rotations and transforms by their effect, mostly by going there and back, with tolerances
 * for float rounding.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"

using namespace engine;

TEST(Math, EulerRoundTripsThroughQuaternion) {
  const Vector3 cases[] = {{0, 0, 0}, {0, 0, 90}, {30, 45, 60}, {0, 270, 0}, {10, 200, 350}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Vector3 back = q.eulerAngles();
    // Compares rotations, not angles, because different angles can describe the same turn: 270
    // degrees about one axis equals -90.
    Quaternion q2 = Quaternion::Euler(back);
    EXPECT_TRUE(q == q2) << e << " -> " << back;
  }
}

TEST(Math, RotationAboutZTurnsRightIntoUp) {
  Vector3 v = Quaternion::Euler(0, 0, 90) * Vector3::right();
  EXPECT_NEAR(v.x, 0, 1e-5);
  EXPECT_NEAR(v.y, 1, 1e-5);
}

TEST(Math, TrsInverseUndoesTheTransform) {
  // An inverse exists because no scale factor is zero.
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  Vector3 p{5, -6, 7};
  Vector3 back = m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p));
  EXPECT_NEAR(back.x, p.x, 1e-4);
  EXPECT_NEAR(back.y, p.y, 1e-4);
  EXPECT_NEAR(back.z, p.z, 1e-4);
}
