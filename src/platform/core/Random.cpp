/*
 * Steps one four-word state shared by all callers, so results depend on the seed and on the order
 * and number of draws. Floats, ranges and points all derive from NextUInt. FreshSeed only returns
 * a seed, leaving that state alone.
 */
#include "platform/core/Random.h"

#include <chrono>
#include <cmath>
#include <random>

namespace Platform {

void Random::InitState(std::uint32_t seed) {
  s0 = seed;
  // Adding 1 keeps the state from being all zero, where xorshift would stick: seed 0 gives s1 = 1.
  s1 = s0 * 1812433253u + 1u;
  s2 = s1 * 1812433253u + 1u;
  s3 = s2 * 1812433253u + 1u;
}

std::uint32_t Random::FreshSeed() {
  std::uint32_t seed = 0;
  try {
    std::random_device device;
    seed = device();
  } catch (const std::exception&) {
    // No entropy source: the clock still differs from run to run.
  }
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return seed ^ static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) >> 32);
}

std::uint32_t Random::NextUInt() {
  std::uint32_t t = s0 ^ (s0 << 11);
  s0 = s1;
  s1 = s2;
  s2 = s3;
  s3 = s3 ^ (s3 >> 19) ^ t ^ (t >> 8);
  return s3;
}

float Random::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

int Random::Range(int minInclusive, int maxExclusive) {
  // Equal bounds use no draw, so the sequence does not advance.
  if (minInclusive == maxExclusive) return minInclusive;
  if (maxExclusive > minInclusive) {
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextUInt() % span));
  }
  // Reversed bounds: from the larger (exclusive) down to the smaller (inclusive).
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(minInclusive) - maxExclusive);
  // Range(5, 2) has span 3 and yields 5, 4 or 3.
  return static_cast<int>(minInclusive - static_cast<std::int64_t>(NextUInt() % span));
}

Vector2 Random::insideUnitCircle() {
  float angle = value() * 2.f * Mathf::PI;
  // The square root spreads points evenly over the area instead of crowding the centre.
  float r = std::sqrt(value());
  return {Mathf::Cos(angle) * r, Mathf::Sin(angle) * r};
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    // Each rejected point costs three more draws.
    Vector3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

}  // namespace Platform
