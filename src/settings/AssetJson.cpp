/*
 * Load turns a file into a JSON object, and each Read overload copies one field of it into the
 * caller's variable. The overloads share one lookup, so an absent field is passed over silently
 * while one of the wrong type is logged. Callers put their defaults into the variables before
 * reading.
 */
#include "settings/AssetJson.h"

#include <filesystem>
#include <fstream>

#include "platform/app/JsonInteger.h"
#include "platform/log/Log.h"

namespace RuntimeSettings {
namespace {

// The result points into `obj`, so it is good only while that object lives unchanged. A field
// holding JSON null counts as present and therefore reaches the type check.
const nlohmann::json* Field(const nlohmann::json& obj, const char* field) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(field);
  return it == obj.end() ? nullptr : &*it;
}

}  // namespace

std::optional<nlohmann::json> AssetJson::Load(const std::string& path, const char* reader) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Platform::Log::Warning(std::string(reader) + ":: Cannot open " + path + "; using defaults");
    return std::nullopt;
  }
  // The false argument turns off parse exceptions; bad text, or an empty file, yields a discarded
  // value instead.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  // Well-formed JSON such as [1, 2] is refused as well, because the fields are looked up by name.
  if (j.is_discarded() || !j.is_object()) {
    Platform::Log::Warning(std::string(reader) + ":: " + path + " is not a valid JSON object; using defaults");
    return std::nullopt;
  }
  return j;
}

void AssetJson::WrongType(const std::string& path, const std::string& what, const char* expected) {
  Platform::Log::Warning("AssetJson:: " + path + ": " + what + " is not " + expected + "; using the default");
}

void AssetJson::Read(const nlohmann::json& obj, const char* field, float& out, const std::string& path) {
  const auto* v = Field(obj, field);
  if (!v) return;
  // Integers pass too, so 5 becomes 5.0f, but the quoted "5" does not.
  if (v->is_number())
    out = v->get<float>();
  else
    WrongType(path, field, "a number");
}

void AssetJson::Read(const nlohmann::json& obj, const char* field, std::int32_t& out, const std::string& path) {
  const auto* v = Field(obj, field);
  if (!v) return;
  if (!Platform::JsonInteger::Get(*v, out)) WrongType(path, field, "a 32-bit integer");
}

void AssetJson::Read(const nlohmann::json& obj, const char* field, std::int64_t& out, const std::string& path) {
  const auto* v = Field(obj, field);
  if (!v) return;
  if (!Platform::JsonInteger::Get(*v, out)) WrongType(path, field, "a 64-bit integer");
}

void AssetJson::Read(const nlohmann::json& obj, const char* field, bool& out, const std::string& path) {
  const auto* v = Field(obj, field);
  if (!v) return;
  // Only true and false pass; 0 and 1 are numbers and get logged.
  if (v->is_boolean())
    out = v->get<bool>();
  else
    WrongType(path, field, "a boolean");
}

void AssetJson::Read(const nlohmann::json& obj, const char* field, std::string& out, const std::string& path) {
  const auto* v = Field(obj, field);
  if (!v) return;
  if (v->is_string())
    out = v->get<std::string>();
  else
    WrongType(path, field, "a string");
}

}  // namespace RuntimeSettings
