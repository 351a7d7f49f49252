#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "settings/LocalSettingsData.h"

namespace RuntimeSettings::RemoteAdapter {

// A settings data asset: local defaults by key, each of which the remote
// configuration service may override. A lookup of kind T reads the entry's
// kind-T field whatever its declared SettingType.
class SettingsRemoteAdapter {
 public:
  explicit SettingsRemoteAdapter(std::string name = "SettingsRemoteAdapter") : _name(std::move(name)) {}
  virtual ~SettingsRemoteAdapter() = default;

  const std::string& name() const { return _name; }

  // Rebuilds LocalLookup from the local properties, in list order; the first
  // entry of a key wins and later duplicates are logged and ignored.
  virtual void PushLocalDefaults();

  int GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  bool GetBool(std::string_view key) const;
  std::int64_t GetLong(std::string_view key) const;
  std::string GetString(std::string_view key) const;

  // The local entry of the key, or null.
  const SettingsTypes::LocalSettingsData* FetchLocalData(std::string_view key) const;

  // Fills the local properties from a JSON asset:
  // {"localProperties": [{"Id": ..., "UseRemoteSettings": ..., "SettingType": "Int", "IntValue": ...}, ...]}.
  // A damaged file or entry is logged; what is readable is kept.
  void LoadLocalProperties(const std::string& path);

  std::vector<SettingsTypes::LocalSettingsData> _localProperties;
  std::map<std::string, SettingsTypes::LocalSettingsData, std::less<>> LocalLookup;

 private:
  std::string _name;
};

}  // namespace RuntimeSettings::RemoteAdapter
