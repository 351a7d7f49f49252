#pragma once
// Vector, quaternion and colour types of the engine, on glm. The world is
// left-handed with y up: forward is +z, right is +x, and a positive angle about
// up turns forward towards right.
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Color = glm::vec4;  // red, green, blue, alpha

namespace Vec3 {
inline constexpr Vector3 zero{0.f, 0.f, 0.f};
inline constexpr Vector3 one{1.f, 1.f, 1.f};
inline constexpr Vector3 forward{0.f, 0.f, 1.f};
inline constexpr Vector3 back{0.f, 0.f, -1.f};
inline constexpr Vector3 right{1.f, 0.f, 0.f};
inline constexpr Vector3 left{-1.f, 0.f, 0.f};
inline constexpr Vector3 up{0.f, 1.f, 0.f};
inline constexpr Vector3 down{0.f, -1.f, 0.f};
}  // namespace Vec3

namespace Colors {
inline constexpr Color white{1.f, 1.f, 1.f, 1.f};
inline constexpr Color black{0.f, 0.f, 0.f, 1.f};
inline constexpr Color clear{0.f, 0.f, 0.f, 0.f};
}  // namespace Colors

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
  float m = std::fmax(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::fmax(1e-6f * m, Epsilon * 8.f);
}
// Nearest integer; halves go to the even neighbour (2.5 gives 2, 3.5 gives 4).
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.f);
  return d > 180.f ? d - 360.f : d;
}
inline float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }

// The simulation's transcendentals, made of + - * / and sqrt only (worked in
// double and rounded once to float), so every compiler and platform gives the
// same bits, within one ulp of the true value. The C library's differ between
// platforms in their last bits and would part a replay from its recording;
// rendering and sound may keep using them.
float Sin(float radians);
float Cos(float radians);
// Both at once, the same bits as Sin and Cos (one range reduction).
void SinCos(float radians, float& sine, float& cosine);
float Atan2(float y, float x);
float Asin(float v);  // v outside [-1, 1] gives NaN
float Acos(float v);
float Exp(float v);
float Log(float v);  // natural
float Pow(float base, float exponent);
}  // namespace Mathf

// Vector equality: distance below 0.00001.
inline bool VectorEquals(const Vector3& a, const Vector3& b) { return glm::length(a - b) < 1e-5f; }

inline Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
  Vector3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDistance || len == 0.f) return target;
  return current + d / len * maxDistance;
}

inline Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float len = glm::length(v);
  return len > maxLength && len > 0.f ? v / len * maxLength : v;
}

inline Vector3 SafeNormalize(const Vector3& v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3::zero;
}

// Unsigned angle in degrees between two directions.
inline float Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.f;
  float d = Mathf::Clamp(glm::dot(from, to) / denom, -1.f, 1.f);
  return Mathf::Acos(d) * Mathf::Rad2Deg;
}

// Signed angle in degrees about an axis; positive from forward towards right about up.
inline float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float a = Angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0.f ? -a : a;
}

// Rotation by an angle in radians about a unit axis (glm::angleAxis on the
// simulation's own sine and cosine).
Quaternion AngleAxisRad(float radians, const Vector3& unitAxis);
// Rotation by Euler angles in degrees, z first, then x, then y.
inline Quaternion Euler(float x, float y, float z) {
  return AngleAxisRad(y * Mathf::Deg2Rad, Vec3::up) * AngleAxisRad(x * Mathf::Deg2Rad, Vec3::right) *
         AngleAxisRad(z * Mathf::Deg2Rad, Vec3::forward);
}
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
inline Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return AngleAxisRad(degrees * Mathf::Deg2Rad, glm::normalize(axis));
}
inline constexpr Quaternion Identity() { return Quaternion(1.f, 0.f, 0.f, 0.f); }

// Rotation whose forward is the given direction and whose up leans towards `up`.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of Euler().
Vector3 EulerAngles(const Quaternion& q);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// glm::slerp on the simulation's own math: t outside [0, 1] runs on past the ends.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Color LerpColor(const Color& a, const Color& b, float t);

}  // namespace Platform
