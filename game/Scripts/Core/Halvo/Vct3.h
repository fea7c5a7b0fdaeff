#pragma once
// Three-float vector class with the game's loose equality (within 1e-5) beside exact Equals.
#include <string>

#include "engine/math/Math.h"

namespace Rindle::Halvo {

class Vct3 {
 public:
  float x = 0, y = 0, z = 0;

  Vct3() = default;
  Vct3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  Vct3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
  Vct3(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT
  operator engine::Vector3() const { return {x, y, z}; }      // NOLINT

  void Set(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }
  static float SqrMagnitude(const engine::Vector3& a) { return a.x * a.x + a.y * a.y + a.z * a.z; }

  Vct3 operator+(const Vct3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vct3 operator-(const Vct3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vct3 operator-() const { return {-x, -y, -z}; }
  Vct3 operator*(float d) const { return {x * d, y * d, z * d}; }
  friend Vct3 operator*(float d, const Vct3& v) { return v * d; }
  Vct3 operator/(float d) const { return {x / d, y / d, z / d}; }

  // Loose: the squared length of the difference is below 1e-5 squared (in single precision).
  bool operator==(const Vct3& o) const {
    return SqrMagnitude(engine::Vector3(x - o.x, y - o.y, z - o.z)) < 9.9999994e-11f;
  }
  bool operator!=(const Vct3& o) const { return !(*this == o); }
  // Exact component equality, unlike ==.
  bool Equals(const Vct3& o) const { return x == o.x && y == o.y && z == o.z; }
  int GetHashCode() const;
  // "(x, y, z)" with three decimals each.
  std::string ToString() const;
};

}  // namespace Rindle::Halvo
