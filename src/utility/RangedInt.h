#pragma once

namespace EditorExtensions::Data {

// An integer range rolled from MinValue inclusive to MaxValue exclusive
// (equal bounds give that bound); the roll comes back as a float.
struct RangedInt {
  int MinValue = 0;
  int MaxValue = 0;
  int _rangeMin = 0;  // editor bounds only
  int _rangeMax = 0;

  RangedInt() = default;
  RangedInt(int min, int max, int rangeMin = 0, int rangeMax = 0)
      : MinValue(min), MaxValue(max), _rangeMin(rangeMin), _rangeMax(rangeMax) {}

  int Min() const { return MinValue; }
  void SetMin(int v) { MinValue = v; }
  int Max() const { return MaxValue; }
  void SetMax(int v) { MaxValue = v; }
  float Roll() const;
};

}  // namespace EditorExtensions::Data
