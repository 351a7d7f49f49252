/*
 * Maps tween progress to eased progress with one closed formula per curve and no stored state, so
 * equal input gives equal output.
 */
#include "platform/tween/Ease.h"

#include "platform/core/Math.h"

namespace Platform {
namespace {
constexpr float kBack = 1.70158f;

float Squared(float v) { return v * v; }
float Cubed(float v) { return v * v * v; }

// Four arcs of one parabola, each shifted sideways and raised so that neighbours meet at 1. For t
// = 0.5 the second applies: 0.5 - 1.5 / 2.75 is about -0.045, giving 0.0156 + 0.75 = 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - Mathf::Cos(t * Mathf::PI * 0.5f);
    case Ease::OutSine: return Mathf::Sin(t * Mathf::PI * 0.5f);
    case Ease::InOutSine: return -(Mathf::Cos(Mathf::PI * t) - 1.f) * 0.5f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - Squared(-2.f * t + 2.f) * 0.5f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.f - Cubed(1.f - t);
    case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - Cubed(-2.f * t + 2.f) * 0.5f;
    // Dips below 0 before rising: t = 0.5 gives 0.338 - 0.425, about -0.088.
    case Ease::InBack: return (kBack + 1.f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1.f;
      return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c = kBack * 1.525f;
      return t < 0.5f ? (Squared(2.f * t) * ((c + 1.f) * 2.f * t - c)) * 0.5f
                      : (Squared(2.f * t - 2.f) * ((c + 1.f) * (t * 2.f - 2.f) + c) + 2.f) * 0.5f;
    }
    case Ease::OutBounce: return OutBounce(t);
    case Ease::OutElastic: {
      // At t = 1 the formula gives about 1.0005, so the ends are returned exactly.
      if (t <= 0.f || t >= 1.f) return t;
      constexpr float c = (2.f * Mathf::PI) / 3.f;
      return Mathf::Pow(2.f, -10.f * t) * Mathf::Sin((t * 10.f - 0.75f) * c) + 1.f;
    }
  }
  // Reached only by a value outside the enumeration, which then eases linearly.
  return t;
}

}  // namespace Platform
