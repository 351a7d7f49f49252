#include "ai/BotsAISettings.h"

#include <filesystem>

#include "assets/AssetReader.h"

namespace AI {

using Data::Assets::AssetReader;

const AISettingsBlock* BotsAISettings::GetSettingsForLevel(int level) const {
  if (_settingsFromLevels.empty()) return nullptr;
  for (auto it = _settingsFromLevels.rbegin(); it != _settingsFromLevels.rend(); ++it)
    if (it->StartFromLevel <= level) return &it->Settings;
  return &_settingsFromLevels.back().Settings;
}

namespace {

constexpr const char* kSkipped = "entry skipped";

BotsAISettings Build(AssetReader& reader, const AssetReader::Json* root) {
  BotsAISettings settings;
  if (!root) return settings;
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
  const bool ok = reader.ReadFile(path, root);
  return Build(reader, ok ? &root : nullptr);
}

}  // namespace AI
