// The simulation's own transcendentals: within one ulp of the true value over
// the inputs that are hard for them, the C standard's answers at the special
// values, and the same bits everywhere (the pinned results are the correctly
// rounded ones, worked out to 200 bits apart from this code).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/BitCast.h"
#include "platform/core/Math.h"

using namespace Platform;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

float FromBits(std::uint32_t b) { return BitCast<float>(b); }
std::uint32_t Bits(float f) { return BitCast<std::uint32_t>(f); }

// |got - want| in units of the last place of the float nearest `want`.
long double UlpError(float got, long double want) {
  const float nearest = static_cast<float>(want);
  const float a = std::fabs(nearest);
  const long double ulp =
      a == 0.f ? static_cast<long double>(std::numeric_limits<float>::denorm_min()) : std::nextafter(a, kInf) - a;
  return std::fabs(static_cast<long double>(got) - want) / ulp;
}

struct Unary {
  const char* name;
  std::function<float(float)> ours;
  std::function<long double(long double)> exact;
};

const std::vector<Unary>& Unaries() {
  static const std::vector<Unary> all = {
      {"Sin", Mathf::Sin, [](long double x) { return std::sin(x); }},
      {"Cos", Mathf::Cos, [](long double x) { return std::cos(x); }},
      {"Asin", Mathf::Asin, [](long double x) { return std::asin(x); }},
      {"Acos", Mathf::Acos, [](long double x) { return std::acos(x); }},
      {"Exp", Mathf::Exp, [](long double x) { return std::exp(x); }},
      {"Log", Mathf::Log, [](long double x) { return std::log(x); }},
  };
  return all;
}
const Unary& Find(const std::string& name) {
  for (const auto& u : Unaries())
    if (name == u.name) return u;
  throw std::invalid_argument(name);
}

// Each float of [lo, hi] (by bit pattern, so every binade gets its share),
// about `count` of them, plus the given hard ones.
std::vector<float> Sweep(float lo, float hi, int count, std::vector<float> hard = {}) {
  const std::uint32_t a = Bits(lo), b = Bits(hi);
  const std::uint32_t step = std::max<std::uint32_t>(1u, (b - a) / static_cast<std::uint32_t>(count));
  for (std::uint32_t i = a; i <= b && i >= a; i += step) hard.push_back(FromBits(i));
  return hard;
}

// Floats closest to multiples of pi/2, where a reduction with too few bits of
// pi loses the result: k up to the largest float's worth, both sides of each.
std::vector<float> NearQuarterTurns() {
  std::vector<float> xs;
  for (long double k = 1; k < 3e38L; k = k * 1.37L + 1) {
    const float x = static_cast<float>(k * 1.5707963267948966192313216916397514L);
    xs.insert(xs.end(), {x, std::nextafter(x, 0.f), std::nextafter(x, kInf)});
  }
  // Near misses: pi and 2 pi rounded to float, and the float from 1 to 2^24
  // nearest a multiple of pi/2 (8131586.5, 5.7e-8 from it, found by search),
  // on both sides of the switch to the long reduction at 2^19.
  xs.insert(xs.end(), {FromBits(0x40490FDB), FromBits(0x40C90FDB), FromBits(0x4AF81405), 0x1p19f,
                       std::nextafter(0x1p19f, 0.f), 1e-30f, FromBits(1)});
  return xs;
}

TEST(SimulationMathTest, WithinOneUlpOfLongDoubleOverHardInputs) {
  struct Case {
    const char* function;
    std::vector<float> inputs;
  };
  const std::vector<Case> cases = {
      {"Sin", NearQuarterTurns()},
      {"Cos", NearQuarterTurns()},
      {"Sin", Sweep(1e-6f, 1e5f, 20000)},
      {"Cos", Sweep(1e-6f, 1e5f, 20000)},
      {"Sin", Sweep(1e5f, 3e38f, 4000)},
      {"Cos", Sweep(1e5f, 3e38f, 4000)},
      // Near plus and minus one the square root of 1 - v^2 is all there is.
      {"Asin", Sweep(1e-8f, 1.f, 20000, {std::nextafter(1.f, 0.f), -std::nextafter(1.f, 0.f), -0.5f, -1.f})},
      {"Acos", Sweep(1e-8f, 1.f, 20000, {std::nextafter(1.f, 0.f), -std::nextafter(1.f, 0.f), -0.999f, -1.f})},
      // Up to overflow, and down through the subnormal results.
      {"Exp", Sweep(1e-7f, 88.72f, 10000, {88.7228f, -87.3f, -100.f, -103.9f, -1e-7f, -0.5f, -20.f})},
      {"Log", Sweep(FromBits(1), 3e38f, 20000, {std::nextafter(1.f, 0.f), std::nextafter(1.f, 2.f), 0.70710677f})},
  };
  for (const auto& c : cases) {
    const Unary& f = Find(c.function);
    long double worst = 0;
    float worstAt = 0;
    for (float x : c.inputs) {
      for (float v : {x, -x}) {
        const long double want = f.exact(v);
        if (std::isnan(want) || std::isinf(static_cast<float>(want))) continue;
        const long double e = UlpError(f.ours(v), want);
        if (e > worst) worst = e, worstAt = v;
      }
    }
    EXPECT_LE(worst, 1.0L) << c.function << " is " << static_cast<double>(worst) << " ulp off at " << worstAt;
  }
}

TEST(SimulationMathTest, Atan2AndPowWithinOneUlpAcrossTheirPlanes) {
  const std::vector<float> mags = Sweep(1e-6f, 1e6f, 300, {0x1p-100f, 0x1p100f, 1.f});
  long double worstAtan = 0, worstPow = 0;
  std::string at;
  for (float a : mags) {
    for (float b : mags) {
      for (float y : {a, -a})
        for (float x : {b, -b}) {
          const long double e = UlpError(Mathf::Atan2(y, x), std::atan2(static_cast<long double>(y), x));
          if (e > worstAtan) worstAtan = e, at = "Atan2(" + std::to_string(y) + ", " + std::to_string(x) + ")";
        }
    }
  }
  // Bases over the whole range with exponents that keep the result finite,
  // negative bases with whole exponents, and bases a step from one raised far.
  const std::vector<float> exponents = {0.5f, -0.5f, 2.f, 3.f, -3.f, 2.2f, -7.75f, 1.f / 3.f, 10.f, 0.01f};
  std::vector<std::pair<float, float>> pairs;
  for (float b : mags)
    for (float e : exponents) pairs.push_back({b, e});
  for (float e : {2.f, 3.f, -5.f, 7.f}) pairs.push_back({-1.7f, e});
  pairs.insert(pairs.end(), {{std::nextafter(1.f, 2.f), 1e7f},
                             {std::nextafter(1.f, 0.f), -3e7f},
                             {2.f, 127.99f},
                             {2.f, -149.f},
                             {10.f, -44.8f},
                             {0.5f, 9.5f}});
  for (const auto& [b, e] : pairs) {
    const long double want = std::pow(static_cast<long double>(b), static_cast<long double>(e));
    if (std::isinf(static_cast<float>(want)) || want == 0) continue;
    const long double err = UlpError(Mathf::Pow(b, e), want);
    if (err > worstPow) worstPow = err, at = "Pow(" + std::to_string(b) + ", " + std::to_string(e) + ")";
  }
  EXPECT_LE(worstAtan, 1.0L) << at;
  EXPECT_LE(worstPow, 1.0L) << at;
}

// The special values follow the C standard, so the C library is the judge
// here: its double functions, rounded once to float (the browser's float
// atan2 gives the float below pi/2 for an infinite y, not the nearest).
TEST(SimulationMathTest, SpecialValuesAsTheCStandardHasThem) {
  const std::vector<float> specials = {0.f,  -0.f, kInf,  -kInf, kNaN, 1.f,         -1.f, 2.f,
                                       -2.f, 0.5f, -0.5f, 3.f,   -3.f, FromBits(1), 1e30f};
  auto same = [](float ours, float lib) { return (std::isnan(ours) && std::isnan(lib)) || Bits(ours) == Bits(lib); };
  for (float x : specials) {
    for (const auto& [name, ours, lib] : std::vector<std::tuple<const char*, float (*)(float), float (*)(float)>>{
             {"Sin", Mathf::Sin, [](float v) { return static_cast<float>(std::sin(static_cast<double>(v))); }},
             {"Cos", Mathf::Cos, [](float v) { return static_cast<float>(std::cos(static_cast<double>(v))); }},
             {"Asin", Mathf::Asin, [](float v) { return static_cast<float>(std::asin(static_cast<double>(v))); }},
             {"Acos", Mathf::Acos, [](float v) { return static_cast<float>(std::acos(static_cast<double>(v))); }},
             {"Exp", Mathf::Exp, [](float v) { return static_cast<float>(std::exp(static_cast<double>(v))); }},
             {"Log", Mathf::Log, [](float v) { return static_cast<float>(std::log(static_cast<double>(v))); }}}) {
      // Only the exactly defined answers: the library's rounding elsewhere is its own.
      const float l = lib(x);
      if (std::isfinite(l) && l != 0.f && l != 1.f && l != -1.f) continue;
      EXPECT_TRUE(same(ours(x), l)) << name << "(" << x << ") gives " << ours(x) << ", the standard " << l;
    }
    for (float y : specials) {
      // Pow where the result is a float exactly (or not a number, or infinite).
      const double exact = std::pow(static_cast<double>(x), static_cast<double>(y));
      if (!std::isfinite(exact) || exact == static_cast<double>(static_cast<float>(exact))) {
        EXPECT_TRUE(same(Mathf::Pow(x, y), static_cast<float>(exact)))
            << "Pow(" << x << ", " << y << ") gives " << Mathf::Pow(x, y) << ", the standard " << exact;
      }
      // Atan2 on the axes and at the infinities: quarter turns, signed zeros.
      if (!std::isfinite(x) || !std::isfinite(y) || x == 0.f || y == 0.f) {
        const float quarter = static_cast<float>(std::atan2(static_cast<double>(x), static_cast<double>(y)));
        EXPECT_TRUE(same(Mathf::Atan2(x, y), quarter))
            << "Atan2(" << x << ", " << y << ") gives " << Mathf::Atan2(x, y) << ", the standard " << quarter;
      }
    }
  }
}

// The bits every platform must give: a replay recorded in a browser is checked
// against these on the desktop.
TEST(SimulationMathTest, ExactBitsAtPinnedPoints) {
  struct Case {
    const char* what;
    float got;
    std::uint32_t bits;
  };
  const Case cases[] = {
      {"Sin(1)", Mathf::Sin(1.f), 0x3F576AA4},
      {"Cos(1)", Mathf::Cos(1.f), 0x3F0A5140},
      {"Sin(1000000)", Mathf::Sin(1e6f), 0xBEB33259},
      {"Cos(2^100)", Mathf::Cos(0x1p100f), 0x3EFA75A0},
      {"Sin(float pi)", Mathf::Sin(FromBits(0x40490FDB)), 0xB3BBBD2E},
      {"Atan2(1, -1)", Mathf::Atan2(1.f, -1.f), 0x4016CBE4},
      {"Asin(0.5)", Mathf::Asin(0.5f), 0x3F060A92},
      {"Acos(-0.75)", Mathf::Acos(-0.75f), 0x401ACE93},
      {"Exp(1)", Mathf::Exp(1.f), 0x402DF854},
      {"Exp(-87.5), subnormal", Mathf::Exp(-87.5f), 0x006CB2BC},
      {"Log(10)", Mathf::Log(10.f), 0x40135D8E},
      {"Pow(2, 0.5)", Mathf::Pow(2.f, 0.5f), 0x3FB504F3},
      {"Pow(10, -3)", Mathf::Pow(10.f, -3.f), 0x3A83126F},
      {"Pow(0.5, 9.5)", Mathf::Pow(0.5f, 9.5f), 0x3AB504F3},
  };
  for (const auto& c : cases) EXPECT_EQ(Bits(c.got), c.bits) << c.what << " = " << c.got;
}

// SinCos is Sin and Cos at once, bit for bit, in every quadrant, for both
// reductions (past 2^19), at the signed zeros and the special values; a
// rotation about an axis keeps those bits, a turn of +0 and -0 included.
TEST(SimulationMathTest, SinCosAndAxisTurnsKeepTheBitsOfSinAndCos) {
  std::vector<float> inputs = {0.f,      -0.f,     1e-30f,   -1e-30f, 0.5f,      -0.5f, 0.785398f, 1.f,
                               2.35619f, -2.5f,    3.14159f, 4.f,     -4.71239f, 5.5f,  100.f,     -1000.f,
                               0x1p19f,  -0x1p19f, 1e6f,     -3e7f,   0x1p100f,  kInf,  -kInf,     kNaN};
  for (int q = -8; q <= 8; ++q) inputs.push_back(static_cast<float>(q) * 0.78539816f);  // octant edges
  auto same = [](float a, float b) { return Bits(a) == Bits(b) || (std::isnan(a) && std::isnan(b)); };
  for (float x : inputs) {
    float s = 7.f, c = 7.f;
    Mathf::SinCos(x, s, c);
    EXPECT_TRUE(same(s, Mathf::Sin(x))) << "sine of " << x << ": " << s << " against " << Mathf::Sin(x);
    EXPECT_TRUE(same(c, Mathf::Cos(x))) << "cosine of " << x << ": " << c << " against " << Mathf::Cos(x);
  }
  const Vector3 axes[] = {Vec3::up, Vec3::right, Vec3::forward, -Vec3::forward,
                          glm::normalize(Vector3(1.f, -2.f, 3.f))};
  for (const Vector3& axis : axes)
    for (float x : inputs) {
      if (!std::isfinite(x)) continue;
      const Quaternion got = AngleAxisRad(x, axis);
      const Quaternion want(Mathf::Cos(x * 0.5f), axis * Mathf::Sin(x * 0.5f));
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Bits(got[i]), Bits(want[i]))
            << "turn " << x << " about (" << axis.x << ", " << axis.y << ", " << axis.z << "), component " << i;
    }
}

}  // namespace
