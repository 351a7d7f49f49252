#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace Platform {

// The engine's one shared generator (xorshift128). Every random draw of the
// game goes through it, so a seed fixes a whole run.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  // Float range including both ends.
  static float Range(float minInclusive, float maxInclusive);
  // Integer range excluding the upper end; equal bounds give that bound.
  static int Range(int minInclusive, int maxExclusive);
  // In [0, 1], both ends included.
  static float value();
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static std::uint32_t NextUInt();
  static void Reset() { InitState(0); }
  // A seed nobody chose, from the system's entropy, for a run given none:
  // each session deals different matches, and a replay records the seed.
  static std::uint32_t FreshSeed();
  // The whole state in one number, for a replay's check values.
  static std::uint32_t StateHash() { return s0 ^ (s1 * 0x9E3779B1u) ^ (s2 * 0x85EBCA77u) ^ (s3 * 0xC2B2AE3Du); }

 private:
  static inline std::uint32_t s0 = 0, s1 = 1, s2 = 1812433254u, s3 = 1900727103u;
};

}  // namespace Platform
