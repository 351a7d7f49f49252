/*
 * Turns a JSON asset into the bots' settings per level and answers lookups by level. Load reads
 * the file and hands its root to Build, which gathers the two curves and the entries that pass
 * their checks, in file order. SettingsForLevel then takes a block from GetSettingsForLevel and
 * lays the interpolated speed and aim values over the copy, so without entries the curves have no
 * effect there.
 */
#include "ai/BotsAISettings.h"

#include <algorithm>
#include <filesystem>

#include "assets/AssetReader.h"

namespace AI {

using Data::Assets::AssetReader;

const AISettingsBlock* BotsAISettings::GetSettingsForLevel(int level) const {
  if (_settingsFromLevels.empty()) return nullptr;
  // Scanning from the back makes the latest start win, which relies on ascending entries. With
  // starts 1, 5 and 10, level 7 passes over 10 and stops at 5.
  for (auto it = _settingsFromLevels.rbegin(); it != _settingsFromLevels.rend(); ++it)
    if (it->StartFromLevel <= level) return &it->Settings;
  return &_settingsFromLevels.back().Settings;
}

bool BotsAISettings::SettingsForLevel(int level, AISettingsBlock& out) const {
  const AISettingsBlock* block = GetSettingsForLevel(level);
  if (!block) return false;
  // The copy replaces the whole block, so the curve values must be written after it or they would
  // be lost.
  out = *block;
  // A stray key must not stop the bots or send them flying.
  out.SpeedScale = std::clamp(_botSpeed.At(level, 1.f), 0.25f, 2.f);
  out.AimLead = std::clamp(_botAimLead.At(level, 1.f), 0.f, 2.f);
  return true;
}

float BotsAISettings::LevelCurve::At(int level, float fallback) const {
  if (keys.empty()) return fallback;
  const float x = static_cast<float>(level);
  if (x <= keys.front().first) return keys.front().second;
  // Reaching key i means x lies above key i - 1, so x1 - x0 is positive at the division. With keys
  // (1, 0.8) and (12, 1), level 5 gives 0.8 + 0.2 * 4 / 11, about 0.87.
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const auto& [x1, y1] = keys[i];
    if (x > x1) continue;
    const auto& [x0, y0] = keys[i - 1];
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
  }
  return keys.back().second;
}

namespace {

constexpr const char* kSkipped = "entry skipped";

BotsAISettings Build(AssetReader& reader, const AssetReader::Json* root) {
  BotsAISettings settings;
  if (!root) return settings;
  // Bad keys leave the curve out: the bots then run and throw as dashers do.
  reader.Keys(*root, "botSpeed", "", settings._botSpeed.keys, 1000.f, "[level, speed share]", "curve left out", true);
  reader.Keys(*root, "botAimLead", "", settings._botAimLead.keys, 1000.f, "[level, lead share]", "curve left out",
              true);
  const AssetReader::Json* list = reader.Member(*root, "settingsFromLevels", "", "no settings per level");
  if (!list) return settings;
  if (!list->is_array()) {
    reader.Problem("settingsFromLevels", "expected a list", "no settings per level");
    return settings;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& e = (*list)[i];
    const std::string place = AssetReader::Index("settingsFromLevels", i);
    SettingsFromLevels entry;
    AISettingsBlock& b = entry.Settings;
    const AssetReader::Json* wandering = reader.Member(e, "wanderingEnabled", place, kSkipped);
    if (!wandering) continue;
    if (!wandering->is_boolean()) {
      reader.Problem(AssetReader::Join(place, "wanderingEnabled"), "expected true or false", kSkipped);
      continue;
    }
    b.WanderingEnabled = wandering->get<bool>();
    // The chain stops at the first value that fails. The entry is still local then, so a half-read
    // one never reaches the list.
    if (!reader.Int(e, "startFromLevel", place, entry.StartFromLevel, 1, 1000000, kSkipped) ||
        !reader.Float(e, "minWanderDutation", place, b.MinWanderDutation, 0.f, 100.f, kSkipped) ||
        !reader.Float(e, "maxWanderDuration", place, b.MaxWanderDuration, 0.f, 100.f, kSkipped) ||
        !reader.Float(e, "minWanderTimeout", place, b.MinWanderTimeout, 0.f, 100.f, kSkipped) ||
        !reader.Float(e, "maxWanderTimeout", place, b.MaxWanderTimeout, 0.f, 100.f, kSkipped))
      continue;
    // Optional: without it the player is noticed as near as anything else.
    if (e.contains("playerNoticeDistance") &&
        !reader.Float(e, "playerNoticeDistance", place, b.PlayerNoticeDistance, 0.f, 1000.f, kSkipped))
      continue;
    // Equal bounds pass and give a fixed duration or time-out.
    if (b.MinWanderDutation > b.MaxWanderDuration || b.MinWanderTimeout > b.MaxWanderTimeout) {
      reader.Problem(place, "a minimum lies above its maximum", kSkipped);
      continue;
    }
    settings._settingsFromLevels.push_back(entry);
  }
  return settings;
}

}  // namespace

BotsAISettings BotsAISettings::Load(const std::string& path) {
  AssetReader reader("BotsAISettings", std::filesystem::path(path).filename().string());
  AssetReader::Json root;
  // On failure Build gets null and returns settings without entries or keys, so lookups then yield
  // null or false.
  const bool ok = reader.ReadFile(path, root);
  return Build(reader, ok ? &root : nullptr);
}

}  // namespace AI
