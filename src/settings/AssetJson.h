#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace RuntimeSettings {

// Reading of the settings data assets (JSON files). Assets are outside
// input: a damaged file or a field of the wrong type is logged with the file
// name and leaves the caller's safe default. Included by sources only.
class AssetJson {
 public:
  // The parsed file, or nothing (logged) when it is missing or damaged.
  static std::optional<nlohmann::json> Load(const std::string& path, const char* reader);

  // Each sets `out` when the field is present with the right type, logs when
  // it is present with another type, and leaves `out` alone otherwise.
  static void Read(const nlohmann::json& obj, const char* field, float& out, const std::string& path);
  static void Read(const nlohmann::json& obj, const char* field, std::int32_t& out, const std::string& path);
  static void Read(const nlohmann::json& obj, const char* field, std::int64_t& out, const std::string& path);
  static void Read(const nlohmann::json& obj, const char* field, bool& out, const std::string& path);
  static void Read(const nlohmann::json& obj, const char* field, std::string& out, const std::string& path);

  static void WrongType(const std::string& path, const std::string& what, const char* expected);
};

}  // namespace RuntimeSettings
