#pragma once
#include <string>
#include <vector>

#include "ai/AISettingsBlock.h"

namespace AI {

// The bots' wander settings per level, meant in ascending StartFromLevel.
class BotsAISettings {
 public:
  // The shipped asset, below the assets folder.
  static constexpr const char* DefaultFile = "ai/bots_ai.json";
  std::vector<SettingsFromLevels> _settingsFromLevels;

  // The block of the last entry whose StartFromLevel is at most `level`
  // (1-based); the last entry when none starts that early; null when there
  // are no entries (bots then keep their own settings).
  const AISettingsBlock* GetSettingsForLevel(int level) const;

  // Reads {"settingsFromLevels": [{"startFromLevel": 1, "wanderingEnabled": true,
  // "minWanderDutation": 1, ...}]}. A damaged file or entry is logged with the
  // file's name; bad entries are skipped, an unreadable file gives no entries.
  static BotsAISettings Load(const std::string& path);
};

}  // namespace AI
