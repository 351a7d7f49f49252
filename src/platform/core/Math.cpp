#include "platform/core/Math.h"

#include <cstdint>
#include <glm/mat3x3.hpp>
#include <limits>

#include "platform/core/BitCast.h"

namespace Platform {
namespace Mathf {
namespace {

// The bits of 2/pi after the binary point, 32 to a word: enough for the
// largest float's reduction.
constexpr std::uint32_t kTwoOverPi[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599,
                                        0x3C439041, 0xFE5163AB, 0xDEBBC561, 0xB7246E3A};
constexpr double kPiOver2 = 0x1.921fb54442d18p+0;
constexpr double kPiOver2Hi = 0x1.921fb544p+0;  // 33 bits: n * hi is exact for n < 2^20
constexpr double kPiOver2Lo = 0x1.0b4611a626331p-34;
constexpr double kTwoOverPiD = 0x1.45f306dc9c883p-1;
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kPiOver4 = 0x1.921fb54442d18p-1;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kLn2Hi = 0x1.62e42feep-1;  // 32 bits: k * hi is exact for the k exp meets
constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
constexpr double kLog2e = 0x1.71547652b82fep+0;
constexpr double kSqrt2 = 0x1.6a09e667f3bcdp+0;

// 32 bits of 2/pi starting at bit `first` after the point (bits before the
// first one are zero: 2/pi < 1).
std::uint32_t TwoOverPiWord(int first) {
  auto bit = [](int i) -> std::uint32_t {
    if (i < 1 || i > 32 * 9) return 0u;
    return (kTwoOverPi[(i - 1) / 32] >> (31 - (i - 1) % 32)) & 1u;
  };
  std::uint32_t w = 0;
  for (int i = 0; i < 32; ++i) w = (w << 1) | bit(first + i);
  return w;
}

// |x| in quarter turns: x = n * pi/2 + r, |r| <= about pi/4; returns r and n mod 4.
double ReduceQuarterTurns(float x, int& quadrant) {
  const double ax = std::fabs(static_cast<double>(x));
  if (ax < 0x1p19) {
    const double n = std::nearbyint(ax * kTwoOverPiD);
    quadrant = static_cast<int>(static_cast<std::int64_t>(n) & 3);
    return (ax - n * kPiOver2Hi) - n * kPiOver2Lo;
  }
  // Large: |x| = m * 2^e with a 24-bit m. Bits of 2/pi worth 4 or more after
  // the product with m * 2^e are whole turns and are skipped; the next 96 give
  // the quarter turns and the fraction, exact to 2^-61 of a quarter turn.
  const std::uint32_t bits = BitCast<std::uint32_t>(std::fabs(x));
  const std::uint64_t m = (bits & 0x7FFFFFu) | 0x800000u;
  const int e = static_cast<int>(bits >> 23) - 150;
  const std::uint64_t p0 = m * TwoOverPiWord(e - 1), p1 = m * TwoOverPiWord(e + 31), p2 = m * TwoOverPiWord(e + 63);
  const std::uint64_t fixed = (p0 << 32) + p1 + (p2 >> 32);  // 2.62 fixed point, mod 4 quarter turns
  const std::uint64_t n = (fixed + (std::uint64_t{1} << 61)) >> 62;
  quadrant = static_cast<int>(n & 3);
  const auto frac = static_cast<std::int64_t>(fixed - (n << 62));
  return static_cast<double>(frac) * 0x1p-62 * kPiOver2;
}

// Taylor series, |r| <= 0.8: the first term left out is below 1e-13 of the result.
double SinKernel(double r) {
  const double z = r * r;
  return r + r * z *
                 (-1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040 + z * (1.0 / 362880 + z * (-1.0 / 39916800 +
                                                                                          z * (1.0 / 6227020800.0))))));
}
double CosKernel(double r) {
  const double z = r * r;
  return 1.0 + z * (-0.5 + z * (1.0 / 24 +
                                z * (-1.0 / 720 +
                                     z * (1.0 / 40320 +
                                          z * (-1.0 / 3628800 + z * (1.0 / 479001600 + z * (-1.0 / 87178291200.0)))))));
}

// atan of t in [0, 1]: past tan(pi/8) by atan(t) = pi/4 + atan((t - 1) / (t + 1)),
// then one halving, atan(u) = 2 atan(u / (1 + sqrt(1 + u^2))), leaves |v| < 0.2.
double AtanUnit(double t) {
  double base = 0.0;
  if (t > 0.41421356237309503) {
    base = kPiOver4;
    t = (t - 1.0) / (t + 1.0);
  }
  const double v = t / (1.0 + std::sqrt(1.0 + t * t));
  const double z = v * v;
  double s = 1.0 / 21;
  for (int k = 19; k >= 1; k -= 2) s = 1.0 / k - z * s;
  return base + 2.0 * v * s;
}

double Atan2D(double y, double x) {
  if (y != y || x != x) return y + x;
  const double ay = std::fabs(y), ax = std::fabs(x);
  const bool yNeg = std::signbit(y), xNeg = std::signbit(x);
  double a;
  if (ay == 0.0) {
    a = xNeg ? kPi : 0.0;
  } else if (ax == 0.0) {
    a = kPiOver2;
  } else if (std::isinf(ay) || std::isinf(ax)) {
    if (std::isinf(ay) && std::isinf(ax)) {
      a = xNeg ? 3.0 * kPiOver4 : kPiOver4;
    } else {
      a = std::isinf(ay) ? kPiOver2 : (xNeg ? kPi : 0.0);
    }
  } else {
    a = ay <= ax ? AtanUnit(ay / ax) : kPiOver2 - AtanUnit(ax / ay);
    if (xNeg) a = kPi - a;
  }
  return yNeg ? -a : a;
}

// e^t for t in [-110, 100] (the callers keep to it, so 2^k is a normal double): t = k ln 2 + r, |r| <= ln2 / 2.
double ExpD(double t) {
  const double k = std::nearbyint(t * kLog2e);
  const double r = (t - k * kLn2Hi) - k * kLn2Lo;
  double p = 1.0;
  for (int n = 13; n >= 1; --n) p = 1.0 + p * r / n;  // 1 + r/1 (1 + r/2 (1 + ...))
  return p * BitCast<double>(static_cast<std::uint64_t>(static_cast<std::int64_t>(k) + 1023) << 52);
}

// ln x for a finite float x > 0 (a normal double): x = 2^e m, m in
// [sqrt(1/2), sqrt 2), ln m = 2 atanh(f / (2 + f)) with f = m - 1.
double LogD(double x) {
  const auto bits = BitCast<std::uint64_t>(x);
  int e = static_cast<int>(bits >> 52) - 1023;
  double m = BitCast<double>((bits & 0xFFFFFFFFFFFFFull) | (std::uint64_t{1023} << 52));
  if (m > kSqrt2) {
    m *= 0.5;
    ++e;
  }
  const double f = m - 1.0;
  const double s = f / (2.0 + f);
  const double z = s * s;
  double sum = 1.0 / 25;
  for (int k = 23; k >= 1; k -= 2) sum = 1.0 / k + z * sum;
  return static_cast<double>(e) * kLn2 + 2.0 * s * sum;
}

// Double to float without the undefined conversion past the float range.
float ToFloat(double d) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  if (std::fabs(d) >= 0x1.ffffffp+127) return d > 0.0 ? inf : -inf;  // halfway past the largest float
  return static_cast<float>(d);
}

bool IsOddInteger(float v) { return std::fabs(v) < 0x1p24f && std::floor(v) == v && std::fmod(v, 2.f) != 0.f; }

}  // namespace

float Sin(float radians) {
  if (!std::isfinite(radians)) return radians - radians;  // NaN, also for the infinities
  int q = 0;
  const double r = ReduceQuarterTurns(radians, q);
  double s = (q & 1) ? CosKernel(r) : SinKernel(r);
  if (q & 2) s = -s;
  return static_cast<float>(std::signbit(radians) ? -s : s);
}

float Cos(float radians) {
  if (!std::isfinite(radians)) return radians - radians;
  int q = 0;
  const double r = ReduceQuarterTurns(radians, q);
  double c = (q & 1) ? SinKernel(r) : CosKernel(r);
  if (q == 1 || q == 2) c = -c;
  return static_cast<float>(c);
}

void SinCos(float radians, float& sine, float& cosine) {
  if (!std::isfinite(radians)) {
    sine = cosine = radians - radians;
    return;
  }
  int q = 0;
  const double r = ReduceQuarterTurns(radians, q);
  const double sk = SinKernel(r), ck = CosKernel(r);
  double s = (q & 1) ? ck : sk;
  if (q & 2) s = -s;
  sine = static_cast<float>(std::signbit(radians) ? -s : s);
  double c = (q & 1) ? sk : ck;
  if (q == 1 || q == 2) c = -c;
  cosine = static_cast<float>(c);
}

float Atan2(float y, float x) { return static_cast<float>(Atan2D(y, x)); }

float Asin(float v) {
  if (!(std::fabs(v) <= 1.f)) return (v - v) / (v - v);  // NaN
  const double d = v;
  return static_cast<float>(Atan2D(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float Acos(float v) {
  if (!(std::fabs(v) <= 1.f)) return (v - v) / (v - v);
  const double d = v;
  return static_cast<float>(Atan2D(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float Exp(float v) {
  if (v != v) return v;
  if (v > 100.f) return std::numeric_limits<float>::infinity();
  if (v < -110.f) return 0.f;
  return ToFloat(ExpD(v));
}

float Log(float v) {
  if (v != v || v == std::numeric_limits<float>::infinity()) return v;
  if (v < 0.f) return std::numeric_limits<float>::quiet_NaN();
  if (v == 0.f) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(LogD(v));
}

float Pow(float base, float exponent) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  if (exponent == 0.f || base == 1.f) return 1.f;
  if (base != base || exponent != exponent) return base + exponent;
  const bool odd = IsOddInteger(exponent);
  if (base == 0.f) {
    const float mag = exponent < 0.f ? inf : 0.f;
    return odd ? std::copysign(mag, base) : mag;
  }
  if (std::isinf(exponent)) {
    const float a = std::fabs(base);
    if (a == 1.f) return 1.f;
    return (a < 1.f) == (exponent < 0.f) ? inf : 0.f;
  }
  if (std::isinf(base)) {
    const float mag = exponent < 0.f ? 0.f : inf;
    return base < 0.f && odd ? -mag : mag;
  }
  if (base < 0.f && std::floor(exponent) != exponent) return std::numeric_limits<float>::quiet_NaN();
  // |base|^exponent = e^(exponent ln|base|); the product stays within a few
  // 1e-14 of itself, far below a float's step.
  const double t = static_cast<double>(exponent) * LogD(std::fabs(static_cast<double>(base)));
  float mag;
  if (t > 100.0) {
    mag = inf;
  } else if (t < -110.0) {
    mag = 0.f;
  } else {
    mag = ToFloat(ExpD(t));
  }
  return base < 0.f && odd ? -mag : mag;
}

}  // namespace Mathf

Quaternion AngleAxisRad(float radians, const Vector3& unitAxis) {
  // No turn, as two of an Euler rotation's three axes mostly have: the values
  // the series gives for +0 (cos 1, sin +0), without it.
  if (BitCast<std::uint32_t>(radians) == 0u) return Quaternion(1.f, unitAxis * 0.f);
  float s = 0.f, c = 1.f;
  Mathf::SinCos(radians * 0.5f, s, c);
  return Quaternion(c, unitAxis * s);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = SafeNormalize(forward);
  if (f == Vec3::zero) return Identity();
  Vector3 r = glm::cross(up, f);
  // Parallel up and forward leave no right axis; when looking straight up, world forward stands
  // in.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.9f ? Vec3::up : Vec3::forward, f);
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Vector3 EulerAngles(const Quaternion& q) {
  // Inverse of Ry * Rx * Rz.
  glm::mat3 m = glm::mat3_cast(q);
  float sx = -m[2][1];
  sx = Mathf::Clamp(sx, -1.f, 1.f);
  float x = Mathf::Asin(sx), y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = Mathf::Atan2(m[2][0], m[2][2]);
    z = Mathf::Atan2(m[0][1], m[1][1]);
  } else {
    y = Mathf::Atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  auto wrap = [](float rad) {
    float d = rad * Mathf::Rad2Deg;
    d = std::fmod(d, 360.f);
    return d < 0.f ? d + 360.f : d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

float Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::fmin(std::fabs(glm::dot(a, b)), 1.f);
  return d > 1.f - 1e-6f ? 0.f : Mathf::Acos(d) * 2.f * Mathf::Rad2Deg;
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  // glm's steps: the shorter way round, and a straight blend where the two are
  // too close for the sine's quotient.
  Quaternion z = b;
  float cosTheta = glm::dot(a, b);
  if (cosTheta < 0.f) {
    z = -b;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 1.f - std::numeric_limits<float>::epsilon()) {
    return Quaternion(Mathf::LerpUnclamped(a.w, z.w, t), Mathf::LerpUnclamped(a.x, z.x, t),
                      Mathf::LerpUnclamped(a.y, z.y, t), Mathf::LerpUnclamped(a.z, z.z, t));
  }
  const float angle = Mathf::Acos(cosTheta);
  return (Mathf::Sin((1.f - t) * angle) * a + Mathf::Sin(t * angle) * z) / Mathf::Sin(angle);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(SlerpUnclamped(a, b, Mathf::Clamp01(t)));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.f) return to;
  return glm::normalize(SlerpUnclamped(from, to, std::fmin(1.f, maxDegrees / angle)));
}

Color LerpColor(const Color& a, const Color& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

}  // namespace Platform
