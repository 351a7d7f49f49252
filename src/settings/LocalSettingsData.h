#pragma once
#include <cstdint>
#include <string>

#include "settings/SettingType.h"

namespace RuntimeSettings::SettingsTypes {

// One local setting of a settings asset: the key, whether the remote service
// may override it, and a value field per kind.
struct LocalSettingsData {
  std::string Id;
  bool UseRemoteSettings = true;
  SettingsTypes::SettingType SettingType = SettingsTypes::SettingType::Undefined;
  float FloatValue = 0.f;
  std::int32_t IntValue = 0;
  std::int64_t LongValue = 0;
  bool BoolValue = false;
  std::string StringValue;
};

}  // namespace RuntimeSettings::SettingsTypes
