/*
 * Answers typed lookups from a JSON object that is read from disk once and then kept in a static.
 * Each getter goes through Find, which loads the file on first use, and then checks the stored
 * type before converting. An absent key gives the default silently; a value of the wrong type
 * gives it with a warning.
 */
#include "platform/app/RemoteConfig.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/app/JsonInteger.h"
#include "platform/host/Engine.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

struct ConfigState {
  bool loaded = false;
  nlohmann::json values = nlohmann::json::object();
  std::string path;
};
ConfigState& TheConfig() {
  static ConfigState s;
  return s;
}
const bool configRegistered = Engine::RegisterReset([] { RemoteConfig::Reset(); });

void Load() {
  ConfigState& s = TheConfig();
  // Set before the file is tried, so a missing or damaged file is not read again at every lookup.
  s.loaded = true;
  // Emptied first: a reload that fails leaves no values rather than the old ones.
  s.values = nlohmann::json::object();
  s.path = (std::filesystem::path(Application::persistentDataPath()) / RemoteConfig::FileName).string();
  std::error_code ec;
  if (!std::filesystem::exists(s.path, ec)) return;
  std::ifstream in(s.path, std::ios::binary);
  if (!in) {
    Log::Warning("RemoteConfig:: Cannot open " + s.path + "; no remote values");
    return;
  }
  // With exceptions turned off, a syntax error yields a discarded value, which the next check
  // catches.
  nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Warning("RemoteConfig:: " + s.path + " is not a JSON object of settings; no remote values");
    return;
  }
  s.values = std::move(parsed);
}

// The stored value of the key, or null when there is none.
const nlohmann::json* Find(std::string_view key) {
  if (!TheConfig().loaded) Load();
  auto& values = TheConfig().values;
  auto it = values.find(key);
  // The pointer refers into the stored object, so it holds only until the next Load or Reset. A
  // key stored as JSON null still gives a non-null pointer.
  return it == values.end() ? nullptr : &*it;
}

void WrongType(std::string_view key, const char* kind) {
  Log::Warning("RemoteConfig:: " + TheConfig().path + ": \"" + std::string(key) + "\" is not " + kind +
               "; using the default");
}

}  // namespace

int RemoteConfig::GetInt(std::string_view key, int defaultValue) {
  const auto* v = Find(key);
  if (!v) return defaultValue;
  // Get writes this only when it succeeds. 2147483648 is refused here but fits GetLong, and 3.0 is
  // refused by both because it is stored as a float.
  int out;
  if (JsonInteger::Get(*v, out)) return out;
  WrongType(key, "a 32-bit integer");
  return defaultValue;
}

std::int64_t RemoteConfig::GetLong(std::string_view key, std::int64_t defaultValue) {
  const auto* v = Find(key);
  if (!v) return defaultValue;
  std::int64_t out;
  if (JsonInteger::Get(*v, out)) return out;
  WrongType(key, "a 64-bit integer");
  return defaultValue;
}

float RemoteConfig::GetFloat(std::string_view key, float defaultValue) {
  const auto* v = Find(key);
  if (!v) return defaultValue;
  // Whole numbers pass too, so 3 reads as 3.0.
  if (v->is_number()) return v->get<float>();
  WrongType(key, "a number");
  return defaultValue;
}

bool RemoteConfig::GetBool(std::string_view key, bool defaultValue) {
  const auto* v = Find(key);
  if (!v) return defaultValue;
  if (v->is_boolean()) return v->get<bool>();
  WrongType(key, "a boolean");
  return defaultValue;
}

std::string RemoteConfig::GetString(std::string_view key, const std::string& defaultValue) {
  const auto* v = Find(key);
  if (!v) return defaultValue;
  if (v->is_string()) return v->get<std::string>();
  WrongType(key, "a string");
  return defaultValue;
}

// True for a value of whatever type, even one that a typed getter would refuse.
bool RemoteConfig::HasKey(std::string_view key) { return Find(key) != nullptr; }

void RemoteConfig::Reload() { Load(); }

void RemoteConfig::Reset() {
  // Clears the loaded flag as well, so the next lookup works out the path afresh.
  TheConfig() = ConfigState{};
  (void)configRegistered;
}

}  // namespace Platform
