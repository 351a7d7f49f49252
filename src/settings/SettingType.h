#pragma once
#include <cstdint>

namespace RuntimeSettings::SettingsTypes {

// Declared kind of a local setting (informative: lookups do not check it).
enum class SettingType : std::int32_t {
  Undefined = 0,
  Float = 1,
  Int = 2,
  Bool = 3,
  Long = 4,
  String = 5,
};

}  // namespace RuntimeSettings::SettingsTypes
