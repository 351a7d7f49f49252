#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// The remote configuration service: typed reads by key with a default. It
// answers from "remote_config.json" in the persistent data directory (a flat
// JSON object, standing in for a fetched remote table), read at the first
// lookup. A missing file means no remote values; a damaged file, or a value of
// the wrong type, is logged and the default is returned.
class RemoteConfig {
 public:
  static constexpr const char* FileName = "remote_config.json";

  static int GetInt(std::string_view key, int defaultValue);
  static float GetFloat(std::string_view key, float defaultValue);
  static bool GetBool(std::string_view key, bool defaultValue);
  static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);
  static std::string GetString(std::string_view key, const std::string& defaultValue);
  static bool HasKey(std::string_view key);

  // Reads the file again now.
  static void Reload();
  // Forgets the values; the next lookup reads the file.
  static void Reset();
};

}  // namespace Platform
