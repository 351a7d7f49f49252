#pragma once
#include <string>
#include <utility>

#include "utility/RangedInt.h"

namespace Levels {

// A data asset holding one integer range; opponents' starting masses are
// rolled from it.
class IntRandomizationPreset {
 public:
  IntRandomizationPreset() = default;
  IntRandomizationPreset(std::string name, int minValue, int maxValue)
      : _name(std::move(name)), _minMax(minValue, maxValue) {}

  const std::string& name() const { return _name; }
  const EditorExtensions::Data::RangedInt& MinMax() const { return _minMax; }
  // From MinValue inclusive to MaxValue exclusive; equal bounds give that bound.
  int Roll() const { return static_cast<int>(_minMax.Roll()); }

 private:
  std::string _name;
  EditorExtensions::Data::RangedInt _minMax{1, 1};
};

}  // namespace Levels
