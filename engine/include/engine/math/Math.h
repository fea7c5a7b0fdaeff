/*
 * Does the arithmetic behind positions, rotations, colours and screen areas on plain values that
 * share no state. The scalar helpers in Mathf carry the types above them: interpolation clamps
 * through Clamp01, and angles turn into radians through Deg2Rad. A rotation usually starts in
 * Euler, is built by AngleAxis, and then turns vectors directly or goes into Matrix4x4::TRS.
 * Quaternion and matrix products both act on a vector from the right, so the right-hand factor is
 * applied first. Vectors, quaternions and Color compare with a tolerance, while Color32 and Rect
 * compare exactly.
 */
#pragma once
// Value types shared by every engine module: vectors, quaternions, colours, rectangles
// and 4x4 matrices. Angles given to the API are in degrees, as authored content uses.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
// A NaN fails both comparisons and comes back unchanged, so clamping does not filter it out.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// t is held to 0..1, so the result does not run past either end; use LerpUnclamped to extrapolate.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of a division by zero. The ends may be in falling order: a = 10, b =
// 0, v = 4 gives -6 / -10 = 0.6.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// The tolerance grows with the larger magnitude but does not drop below 8e-6: around 1000 it is
// 0.001, and for magnitudes under 8 the fixed floor applies.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}
// floor rather than truncation makes negative values wrap upwards: t = -1, length = 5 gives -1 + 5
// = 4. length must be above 0. Rounding can turn a tiny negative t into length itself, so do not
// rely on the result being strictly below it.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Folds a sawtooth of twice the length into a triangle wave: t = 7, length = 5 stays 7 within
// 0..10, then 5 - |7 - 5| = 3.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
// The early return lands exactly on the target, so repeated calls do not swing around it. A
// negative maxDelta moves away from the target.
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Zero counts as positive, so the result is 1 or -1 and not 0.
inline float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
// Rounds half to even, like the engine the content was authored for.
inline int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
// Rounds towards minus infinity, where a bare cast would go towards zero: -1.5 gives -2, not -1.
// The result must fit an int.
inline int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
inline int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
// The shortest signed turn, above -180 and up to 180. From 350 to 10 the difference -340 wraps to
// 20; from 10 to 350 it is 340, which becomes -20. An exact half turn comes out as +180.
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
}  // namespace Mathf

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 left() { return {-1, 0}; }
  static constexpr Vector2 right() { return {1, 0}; }
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
  // Equality within 1e-5 on the squared distance, as game code compares positions.
  bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 9.99999944e-11f; }
  bool operator!=(Vector2 o) const { return !(*this == o); }
  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // A vector of length 1e-5 or less has no usable direction and gives zero, so callers cannot
  // count on a unit-length result.
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
  }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Unsigned angle from 0 to 180 degrees; swapping the arguments changes nothing. A zero-length
  // vector gives 0.
  static float Angle(Vector2 from, Vector2 to) {
    float d = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN;
    // the clamp prevents that.
    return std::acos(Mathf::Clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  static Vector2 MoveTowards(Vector2 cur, Vector2 target, float maxDelta) {
    Vector2 d = target - cur;
    float m = d.magnitude();
    // The m == 0 test matters when maxDelta is negative: the first test then fails, and the step
    // below would divide 0 by 0.
    if (m <= maxDelta || m == 0.0f) return target;
    return cur + d / m * maxDelta;
  }
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like authored code expects
  // Drops z without a cast, so a Vector3 handed to a Vector2 parameter loses its depth silently.
  constexpr operator Vector2() const { return {x, y}; }   // NOLINT
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // Points less than about 1e-5 apart are equal, which makes equality non-transitive: x = 0 equals
  // 0.8e-5 and that equals 1.6e-5, yet 0 does not equal 1.6e-5. Do not build hashing or ordering
  // on it.
  bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 9.99999944e-11f; }
  bool operator!=(Vector3 o) const { return !(*this == o); }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
  }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: right x up gives forward (0, 0, 1), up x right gives
  // back. Parallel vectors give zero.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d = target - cur;
    float m = d.magnitude();
    if (m <= maxDelta || m == 0.0f) return target;
    return cur + d / m * maxDelta;
  }
  static float Angle(Vector3 from, Vector3 to) {
    float d = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// A bare holder of four numbers. Its w starts at 0, unlike that of Quaternion.
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
};

// Unit quaternion. Euler angles are degrees applied in the order z, x, y (extrinsic),
// which matches how authored content stores rotations.
struct Quaternion {
  // w starts at 1 so that a default value is the identity rotation; all zeros would not be a
  // rotation.
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  // (a * b) * v equals a * (b * v), so b turns first and swapping the factors changes the result.
  // The product is not renormalised; after long chains use normalized() to remove the accumulated
  // rounding.
  Quaternion operator*(const Quaternion& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  // Multiplies v by the rotation matrix written out from the doubled products (num4 is 2xx, num7
  // is 2xy, num10 is 2wx). This holds for unit length only. For 90 degrees about z, z = w = 0.707,
  // so num6 and num12 are 1 and (1, 0, 0) becomes (0, 1, 0).
  Vector3 operator*(Vector3 v) const {
    float num = x * 2, num2 = y * 2, num3 = z * 2;
    float num4 = x * num, num5 = y * num2, num6 = z * num3;
    float num7 = x * num2, num8 = x * num3, num9 = y * num3;
    float num10 = w * num, num11 = w * num2, num12 = w * num3;
    return {(1 - (num5 + num6)) * v.x + (num7 - num12) * v.y + (num8 + num11) * v.z,
            (num7 + num12) * v.x + (1 - (num4 + num6)) * v.y + (num9 - num10) * v.z,
            (num8 - num11) * v.x + (num9 + num10) * v.y + (1 - (num4 + num5)) * v.z};
  }
  // Compares the cosine of half the angle between the two, so rotations within roughly 0.16
  // degrees are equal. q and -q turn vectors alike but have a dot product of -1 and compare as
  // different.
  bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
  bool operator!=(const Quaternion& o) const { return !(*this == o); }
  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Negating the vector part inverts a unit quaternion only; for another length the result would
  // also need dividing by the squared length.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  static Quaternion Inverse(const Quaternion& q) { return q.Inverse(); }
  Quaternion normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    if (m < Mathf::Epsilon) return identity();
    return {x / m, y / m, z / m, w / m};
  }
  // The axis is normalised here, so its length is free as long as it exceeds 1e-5. A quaternion
  // holds half the angle: 90 degrees about z uses 45 and gives (0, 0, 0.707, 0.707).
  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    axis = axis.normalized();
    float h = degrees * Mathf::Deg2Rad * 0.5f, s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
  }
  // The rightmost factor acts first, so the order of the product matters. Euler(90, 90, 0) tips
  // forward down to (0, -1, 0), which the y turn then leaves alone; turning about y first would
  // end at (1, 0, 0).
  static Quaternion Euler(float ex, float ey, float ez) {
    return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
  }
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  // Degrees in [0, 360).
  Vector3 eulerAngles() const {
    // Rotation order Y * X * Z: recover x from the matrix element m12.
    float m12 = 2 * (y * z - w * x);
    float ex, ey, ez;
    // m12 is -sin(x). Once x is within about 0.08 degrees of +90 or -90, the y and z turns share
    // one axis and the atan2 arguments below shrink towards 0 / 0, so that case is handled apart.
    if (std::fabs(m12) < 0.999999f) {
      ex = std::asin(-m12);
      ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
      ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {
      // Only the combined y and z turn can be recovered here, so all of it goes into y. Euler(90,
      // 30, 10) therefore reads back as (90, 20, 0), which is the same rotation.
      ex = m12 < 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
      ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
      ez = 0;
    }
    auto wrap = [](float r) {
      float d = r * Mathf::Rad2Deg;
      // fmod keeps the sign, hence the added turn: -30 becomes 330. Values within 1e-4 of a full
      // turn snap to 0, so a rounding error just below zero does not read as nearly 360.
      d = std::fmod(d, 360.0f);
      if (d < 0) d += 360.0f;
      if (d >= 360.0f - 1e-4f) d = 0.0f;
      return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
  }
  static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float cosom = Dot(a, b);
    // b and -b are the same rotation; a negative dot product means the path to b is the long way
    // round, and flipping b takes the short one.
    if (cosom < 0) { b = {-b.x, -b.y, -b.z, -b.w}; cosom = -cosom; }
    float s0, s1;
    // Nearly equal rotations would divide by a sine close to 0, so they are blended linearly. A
    // cosom rounded above 1 also lands there and does not reach acos. For rotations 90 degrees
    // apart, om is 45 degrees and t = 0.5 gives both weights 0.383 / 0.707 = 0.541.
    if (1 - cosom > 1e-6f) {
      float om = std::acos(cosom), sinom = std::sin(om);
      s0 = std::sin((1 - t) * om) / sinom;
      s1 = std::sin(t * om) / sinom;
    } else {
      s0 = 1 - t;
      s1 = t;
    }
    // Restores unit length, which the linear blend does not keep.
    return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}.normalized();
  }
};

// Colour with float channels. Values outside 0..1 are kept; renderers clamp at draw time.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  constexpr Color() = default;
  // Alpha defaults to 1 here, whereas a default-constructed Color is fully transparent black.
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Green is 235/255 and blue 4/255, so this does not equal Color(1, 1, 0).
  static constexpr Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  // Alpha takes part as well: the difference of two opaque colours has alpha 0. Lerp needs this,
  // since it blends alpha through the same difference.
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  bool operator==(const Color& o) const {
    return std::fabs(r - o.r) < 1e-5f && std::fabs(g - o.g) < 1e-5f && std::fabs(b - o.b) < 1e-5f &&
           std::fabs(a - o.a) < 1e-5f;
  }
  bool operator!=(const Color& o) const { return !(*this == o); }
  static Color Lerp(Color a, Color b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
};

// 8-bit colour, as stored in textures.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Clamps first, then rounds to the nearest step: 0.5 * 255 = 127.5 gives 128, and 1.7 gives 255.
  // Without the clamp the cast would wrap values outside the range. A Color32 taken through
  // ToColor and back keeps its channels.
  explicit Color32(const Color& c)
      : r(static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.r) * 255.0f))),
        g(static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.g) * 255.0f))),
        b(static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.b) * 255.0f))),
        a(static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.a) * 255.0f))) {}
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  bool operator==(const Color32& o) const = default;
};

// Axis-aligned rectangle: (x, y) is the minimum corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  // The min and max accessors accept negative sizes: x = 5 with width = -10 spans -5 to 5.
  float xMin() const { return std::min(x, x + width); }
  float yMin() const { return std::min(y, y + height); }
  float xMax() const { return std::max(x, x + width); }
  float yMax() const { return std::max(y, y + height); }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  // The maximum edges are excluded, so a point on the border shared by two adjacent rectangles
  // belongs to one of them. A rectangle without area contains nothing.
  bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
  // Strict comparisons: rectangles that merely share an edge do not overlap, unlike touching boxes
  // in Bounds::Intersects.
  bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  bool operator==(const Rect& o) const = default;
};

// Column-major 4x4 matrix (m[col][row]), used for world <-> local and camera conversions.
struct Matrix4x4 {
  // Each inner brace is a column, so the translation lies in m[3][0..2]. The default is the
  // identity, which inverse() relies on for its fallback.
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Matrix4x4 identity() { return {}; }
  // Takes row before column, the reverse of the storage order: at(0, 3) is m[3][0]. Mixing up the
  // two forms silently transposes the matrix.
  float& at(int row, int col) { return m[col][row]; }
  float at(int row, int col) const { return m[col][row]; }
  // The right-hand matrix acts on a point first, so parentMatrix * localMatrix takes local points
  // through the parent.
  Matrix4x4 operator*(const Matrix4x4& b) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(row, k) * b.at(k, col);
        r.at(row, col) = s;
      }
    return r;
  }
  Vector3 MultiplyPoint(Vector3 v) const {
    float px = at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3);
    float py = at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3);
    float pz = at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3);
    float pw = at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3);
    // Perspective divide for projection matrices. A w of 0 has no finite point, so the undivided
    // values are returned.
    if (pw != 0 && pw != 1) { px /= pw; py /= pw; pz /= pw; }
    return {px, py, pz};
  }
  // Ignores the bottom row, which is correct for matrices from TRS, where it is 0, 0, 0, 1. A
  // projection needs MultiplyPoint.
  Vector3 MultiplyPoint3x4(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3),
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3),
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3)};
  }
  // For directions and offsets: translation is left out but scale still applies, so a unit vector
  // may not stay one.
  Vector3 MultiplyVector(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
  }
  // Scales, then rotates, then translates: with t = (10, 0, 0), no rotation and scale 2, the point
  // (1, 0, 0) goes to 12 on x. q must have unit length, or the rotation part is distorted.
  static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r;
    float x = q.x * 2, y = q.y * 2, z = q.z * 2;
    float xx = q.x * x, yy = q.y * y, zz = q.z * z, xy = q.x * y, xz = q.x * z, yz = q.y * z;
    float wx = q.w * x, wy = q.w * y, wz = q.w * z;
    // Each scale factor multiplies a whole column, a rotated axis, so scaling happens along the
    // local axes. Multiplying rows would scale after the rotation.
    r.at(0, 0) = (1 - (yy + zz)) * s.x; r.at(0, 1) = (xy - wz) * s.y; r.at(0, 2) = (xz + wy) * s.z; r.at(0, 3) = t.x;
    r.at(1, 0) = (xy + wz) * s.x; r.at(1, 1) = (1 - (xx + zz)) * s.y; r.at(1, 2) = (yz - wx) * s.z; r.at(1, 3) = t.y;
    r.at(2, 0) = (xz - wy) * s.x; r.at(2, 1) = (yz + wx) * s.y; r.at(2, 2) = (1 - (xx + yy)) * s.z; r.at(2, 3) = t.z;
    r.at(3, 0) = 0; r.at(3, 1) = 0; r.at(3, 2) = 0; r.at(3, 3) = 1;
    return r;
  }
  // General inverse; a singular matrix (a zero scale) gives the identity.
  Matrix4x4 inverse() const {
    // Views the matrix as 16 consecutive floats, column by column: a[12] is at(0, 3).
    const float* a = &m[0][0];
    float inv[16];
    // inv collects the transposed cofactors, so dividing each entry by the determinant completes
    // the inverse. Every term multiplies three entries, and a wrong index or sign spoils the
    // result without any error.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands the determinant from the cofactors already computed for a[0] to a[3].
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // The limit is absolute, so very small scales count as singular too: a uniform scale of
    // 0.00005 has determinant 1.25e-13 and gives the identity. Callers cannot tell that from a
    // genuine identity result.
    if (std::fabs(det) < 1e-12f) return r;
    det = 1.0f / det;
    float* o = &r.m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] * det;
    return r;
  }
};

// Without this overload a Vector2 would convert to Vector3 and print with a third 0.
inline std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << '(' << v.x << ", " << v.y << ')'; }
inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine
