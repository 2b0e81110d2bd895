#pragma once
// Small value types for maths, passed by value.
#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Moves `from` toward `to` by at most `maxDelta` along the straight line
// (lands on `to` when it is closer than that).
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDelta) {
  Vec3 d = to - from;
  float sq = d.x * d.x + d.y * d.y + d.z * d.z;
  if (sq == 0 || (maxDelta >= 0 && sq <= maxDelta * maxDelta)) return to;
  float len = std::sqrt(sq);
  return from + d * (maxDelta / len);
}

// Colour channels in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  // From 0..255 integer channels, each stored as n/255 in single precision.
  static constexpr Color Bytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kClear{0, 0, 0, 0};

// Rotation about z as a unit quaternion (w, z); angles in degrees.
// Normalised linear interpolation from angle `from` toward `to` by factor t,
// taking the shorter way round, as engines do for rotations.
inline float NlerpAngleZ(float fromDeg, float toDeg, float t) {
  constexpr double kDeg = 3.14159265358979323846 / 180.0;
  double aw = std::cos(fromDeg * kDeg / 2), az = std::sin(fromDeg * kDeg / 2);
  double bw = std::cos(toDeg * kDeg / 2), bz = std::sin(toDeg * kDeg / 2);
  if (aw * bw + az * bz < 0) { bw = -bw; bz = -bz; }
  t = std::clamp(t, 0.0f, 1.0f);
  double w = aw + (bw - aw) * t, z = az + (bz - az) * t;
  double n = std::sqrt(w * w + z * z);
  if (n == 0) return toDeg;
  double ang = 2 * std::atan2(z / n, w / n) / kDeg;
  if (ang > 180) ang -= 360;
  if (ang <= -180) ang += 360;
  return static_cast<float>(ang);
}

}  // namespace engine
