/*
 * Turns a small JSON file into the numbers of the effect templates, one field at a time. Load
 * reads the file whole and hands its text to Parse, which starts from the defaults in the header
 * and lets the readers overwrite them. A reader writes to its output after the value has passed a
 * type and range check, so a bad entry costs that entry alone and the rest of the file still
 * counts.
 */
#include "content/EffectSettings.h"

#include "platform/app/AssetLocator.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/log/Log.h"

namespace Content {
namespace {

using nlohmann::json;

void WarnEffect(const std::string& source, const std::string& what) {
  Platform::Log::Warning("EffectSettings:: " + source + ": " + what + "; using the default");
}

// An absent key is skipped silently, a refused value with a warning, and `out` keeps its default
// both ways. The bounds are inclusive and compared as doubles: 0.01 in the file passes against
// 0.01f, which is slightly smaller.
void ReadFloat(const json& block, const char* key, float min, float max, float& out, const std::string& source,
               const std::string& where) {
  auto it = block.find(key);
  if (it == block.end()) return;
  if (!it->is_number() || !(it->get<double>() >= min && it->get<double>() <= max)) {
    WarnEffect(source,
               where + "." + key + " must be a number from " + std::to_string(min) + " to " + std::to_string(max));
    return;
  }
  out = it->get<float>();
}

void ReadInt(const json& block, const char* key, int min, int max, int& out, const std::string& source,
             const std::string& where) {
  auto it = block.find(key);
  if (it == block.end()) return;
  // A count written as 16.0 is not an integer to the JSON library and is refused. The range is
  // checked in 64 bits, because 4294967312 cut down to an int would pass as 16.
  if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max) {
    WarnEffect(source, where + "." + key + " must be a whole number from " + std::to_string(min) + " to " +
                           std::to_string(max));
    return;
  }
  out = it->get<int>();
}

// The result points into `root`, so it may be used while `root` lives.
const json* Block(const json& root, const char* name, const std::string& source) {
  auto it = root.find(name);
  if (it == root.end()) return nullptr;
  if (!it->is_object()) {
    WarnEffect(source, std::string(name) + " must be an object");
    return nullptr;
  }
  return &*it;
}

void ReadBurst(const json& root, const char* name, EffectSettings::Burst& out, const std::string& source) {
  if (const json* b = Block(root, name, source)) {
    ReadFloat(*b, "lifeTime", 0.01f, 60.f, out.lifeTime, source, name);
    ReadInt(*b, "count", 0, 1000, out.count, source, name);
  }
}

}  // namespace

EffectSettings EffectSettings::Parse(const std::string& text, const std::string& sourceName) {
  EffectSettings s;
  // With exceptions off, damaged text comes back as a discarded value instead of a throw.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Platform::Log::Error("EffectSettings:: " + sourceName + " is not a JSON object; using the defaults");
    return s;
  }
  ReadBurst(root, "TileBurst", s.tileBurst, sourceName);
  ReadBurst(root, "VictoryConfetti", s.victoryConfetti, sourceName);
  ReadBurst(root, "BulletHitPuff", s.bulletHitPuff, sourceName);
  if (const json* b = Block(root, "Blot", sourceName))
    ReadFloat(*b, "size", 0.01f, 100.f, s.blotSize, sourceName, "Blot");
  return s;
}

EffectSettings EffectSettings::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Platform::Log::Error("EffectSettings:: Cannot read " + path + "; using the defaults");
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

std::string EffectSettings::DefaultPath() { return Platform::AssetLocator::Resolve("effects.json"); }

}  // namespace Content
