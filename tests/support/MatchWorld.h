#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ai/BotsCountSettings.h"
#include "levels/LevelData.h"
#include "match/PlayerNames.h"
#include "support/DasherWorld.h"

namespace Matchmaking {
class LevelProgressHandler;
class Matchmaker;
}  // namespace Matchmaking
namespace Spawners {
class DasherSpawner;
}
namespace RuntimeSettings::RemoteAdapter {
class GameSettings;
}
namespace Levels {
class IntRandomizationPreset;
}

namespace TestSupport {

// The dasher world with the match's components as the game scene has them:
// the dasher spawner, the matchmaker (player and bot templates, a name list)
// and the level progress handler (base win reward 50, multiplier 0.5 for
// every mass). One spawn area of 40 x 40 around the origin unless a test
// announces others; a level without presets whose default preset gives mass 3.
class MatchWorld : public DasherWorld {
 protected:
  MatchWorld();
  ~MatchWorld() override;

  // The level signals as the level loader fires them: generate, post-gen.
  void LoadLevel(bool announceDefaultArea = true);
  // Cleanup, as the loader does before loading the next level.
  void Teardown();
  // Dashers of the match now on the level, in spawn order.
  const std::vector<Dashers::Dasher*>& Spawned() const;
  Dashers::Dasher* Player() const;
  // The number of bots a match of the current level gets.
  void SetBotsCount(int count);
  static bool WearsCrown(const Dashers::Dasher* dasher);
  std::vector<Dashers::Dasher*> Bots() const;

  std::shared_ptr<RuntimeSettings::RemoteAdapter::GameSettings> settings;
  Data::Levels::LevelData level;
  const Levels::IntRandomizationPreset* defaultPreset = nullptr;
  Data::Matchmaking::PlayerNames names;
  AI::BotsCountSettings botsCount;
  Spawners::DasherSpawner* spawner = nullptr;
  Matchmaking::Matchmaker* matchmaker = nullptr;
  Matchmaking::LevelProgressHandler* progress = nullptr;
};

}  // namespace TestSupport
