#pragma once

namespace EditorExtensions::Data {

// A float range rolled uniformly with both ends included.
struct RangedFloat {
  float MinValue = 0.f;
  float MaxValue = 0.f;
  float _rangeMin = 0.f;  // editor bounds only
  float _rangeMax = 0.f;

  RangedFloat() = default;
  RangedFloat(float min, float max, float rangeMin = 0.f, float rangeMax = 0.f)
      : MinValue(min), MaxValue(max), _rangeMin(rangeMin), _rangeMax(rangeMax) {}

  float Min() const { return MinValue; }
  void SetMin(float v) { MinValue = v; }
  float Max() const { return MaxValue; }
  void SetMax(float v) { MaxValue = v; }
  float Roll() const;
};

}  // namespace EditorExtensions::Data
