/*
 * Answers typed setting lookups from local entries combined with the remote configuration.
 * LoadLocalProperties reads the JSON asset into _localProperties, and PushLocalDefaults copies
 * those entries into LocalLookup, which the getters search. Loading alone therefore changes no
 * lookup result: PushLocalDefaults has to run after it.
 */
#include "settings/SettingsRemoteAdapter.h"

#include "platform/app/RemoteConfig.h"
#include "platform/log/Log.h"
#include "settings/AssetJson.h"
#include "utility/SceneExt.h"

namespace RuntimeSettings::RemoteAdapter {
using SettingsTypes::LocalSettingsData;
using SettingsTypes::SettingType;

void SettingsRemoteAdapter::PushLocalDefaults() {
  // Emptied first, so a repeated call picks up edited entries instead of reporting their keys as
  // duplicates.
  LocalLookup.clear();
  for (const auto& entry : _localProperties) {
    if (LocalLookup.count(entry.Id)) {
      Platform::Log::Warning(Utility::SceneExt::DataAssetName(*this) + "Contains duplicate of local settings. Id - " +
                             entry.Id + " Ignoring.");
      continue;
    }
    LocalLookup.emplace(entry.Id, entry);
  }
}

const LocalSettingsData* SettingsRemoteAdapter::FetchLocalData(std::string_view key) const {
  // The map's transparent comparator lets a string_view be searched without building a string. The
  // returned pointer is valid until the next PushLocalDefaults.
  auto it = LocalLookup.find(key);
  return it == LocalLookup.end() ? nullptr : &it->second;
}

// With a local value of 5 and UseRemoteSettings false, 5 is returned and the service is not asked.
// With the flag true, the service is asked and given 5 as the local default; a key without a local
// entry passes 0. The other getters take the same steps with their own field.
int SettingsRemoteAdapter::GetInt(std::string_view key) const {
  const auto* e = FetchLocalData(key);
  if (e && !e->UseRemoteSettings) return e->IntValue;
  return Platform::RemoteConfig::GetInt(key, e ? e->IntValue : 0);
}

float SettingsRemoteAdapter::GetFloat(std::string_view key) const {
  const auto* e = FetchLocalData(key);
  if (e && !e->UseRemoteSettings) return e->FloatValue;
  return Platform::RemoteConfig::GetFloat(key, e ? e->FloatValue : 0.f);
}

bool SettingsRemoteAdapter::GetBool(std::string_view key) const {
  const auto* e = FetchLocalData(key);
  if (e && !e->UseRemoteSettings) return e->BoolValue;
  return Platform::RemoteConfig::GetBool(key, e ? e->BoolValue : false);
}

std::int64_t SettingsRemoteAdapter::GetLong(std::string_view key) const {
  const auto* e = FetchLocalData(key);
  if (e && !e->UseRemoteSettings) return e->LongValue;
  return Platform::RemoteConfig::GetLong(key, e ? e->LongValue : 0);
}

std::string SettingsRemoteAdapter::GetString(std::string_view key) const {
  const auto* e = FetchLocalData(key);
  if (e && !e->UseRemoteSettings) return e->StringValue;
  return Platform::RemoteConfig::GetString(key, e ? e->StringValue : std::string());
}

namespace {

bool ParseSettingType(const nlohmann::json& v, SettingType& out) {
  // Positions match the enum values, so the index found is cast directly: "Bool" sits at 3, which
  // is SettingType::Bool. A new kind must extend this list, the loop bound and the range check
  // below.
  static const char* names[] = {"Undefined", "Float", "Int", "Bool", "Long", "String"};
  if (v.is_string()) {
    for (int i = 0; i < 6; ++i)
      if (v.get<std::string>() == names[i]) {
        out = static_cast<SettingType>(i);
        return true;
      }
    return false;
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    // Tested on the 64-bit value before the cast, since narrowing would turn 4294967297 into 1 and
    // pass it off as Float.
    if (i < 0 || i > 5) return false;
    out = static_cast<SettingType>(i);
    return true;
  }
  return false;
}

}  // namespace

void SettingsRemoteAdapter::LoadLocalProperties(const std::string& path) {
  // Cleared before reading, so a file that cannot be loaded leaves an empty list, not the previous
  // one.
  _localProperties.clear();
  auto j = AssetJson::Load(path, "SettingsRemoteAdapter");
  if (!j) return;
  AssetJson::Read(*j, "name", _name, path);
  auto it = j->find("localProperties");
  if (it == j->end()) return;
  if (!it->is_array()) {
    AssetJson::WrongType(path, "localProperties", "a list");
    return;
  }
  for (std::size_t i = 0; i < it->size(); ++i) {
    const auto& item = (*it)[i];
    const std::string where = "localProperties[" + std::to_string(i) + "]";
    // The order of the tests matters: indexing a const JSON value with "Id" is valid only when it
    // is an object that holds the key.
    if (!item.is_object() || !item.contains("Id") || !item["Id"].is_string()) {
      AssetJson::WrongType(path, where, "an entry with a string Id; entry skipped");
      continue;
    }
    LocalSettingsData e;
    AssetJson::Read(item, "Id", e.Id, path);
    AssetJson::Read(item, "UseRemoteSettings", e.UseRemoteSettings, path);
    // An absent type passes silently. An unreadable one is logged, and the entry is still kept, as
    // Undefined.
    if (auto t = item.find("SettingType"); t != item.end() && !ParseSettingType(*t, e.SettingType))
      AssetJson::WrongType(path, where + ".SettingType", "a setting type");
    AssetJson::Read(item, "FloatValue", e.FloatValue, path);
    AssetJson::Read(item, "IntValue", e.IntValue, path);
    AssetJson::Read(item, "LongValue", e.LongValue, path);
    AssetJson::Read(item, "BoolValue", e.BoolValue, path);
    AssetJson::Read(item, "StringValue", e.StringValue, path);
    _localProperties.push_back(std::move(e));
  }
}

}  // namespace RuntimeSettings::RemoteAdapter
