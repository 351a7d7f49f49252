#pragma once
#include <string>
#include <utility>
#include <vector>

#include "ai/AISettingsBlock.h"

namespace AI {

// The bots' wander settings per level, meant in ascending StartFromLevel.
class BotsAISettings {
 public:
  // A value over the 1-based level number, straight between its keys and
  // held beyond the first and the last; `fallback` without keys.
  struct LevelCurve {
    std::vector<std::pair<float, float>> keys;
    float At(int level, float fallback) const;
  };
  // The shipped asset, below the assets folder.
  static constexpr const char* DefaultFile = "ai/bots_ai.json";
  std::vector<SettingsFromLevels> _settingsFromLevels;
  LevelCurve _botSpeed;    // "botSpeed": SpeedScale by level (1 without it)
  LevelCurve _botAimLead;  // "botAimLead": AimLead by level (1 without it)

  // The block of the last entry whose StartFromLevel is at most `level`
  // (1-based); the last entry when none starts that early; null when there
  // are no entries (bots then keep their own settings).
  const AISettingsBlock* GetSettingsForLevel(int level) const;
  // That block with the level curves' values filled in; false (and `out`
  // untouched) when there are no entries.
  bool SettingsForLevel(int level, AISettingsBlock& out) const;

  // Reads {"settingsFromLevels": [{"startFromLevel": 1, "wanderingEnabled": true,
  // "minWanderDutation": 1, ...}], "botSpeed": [[1, 0.8], [12, 1]], "botAimLead": [[level, share], ...]}.
  // A damaged file, entry or curve is logged with the file's name; bad
  // entries are skipped, a bad curve is left out, an unreadable file gives
  // no entries.
  static BotsAISettings Load(const std::string& path);
};

}  // namespace AI
