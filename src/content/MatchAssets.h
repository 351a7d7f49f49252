#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Content {

// The match's tuning: the bigger start's extra mass, the soft-currency
// multiplier by the player's final mass, as (mass, multiplier) keys, and how
// far apart dashers are placed at a match's start.
struct MatchAssets {
  int startBiggerCount = 5;
  // Beyond eating reach (about 1.5 units), so nobody is eaten as the match
  // starts; tries enough to find such points in the levels' spawn areas.
  float spawnClearance = 1.f;
  int spawnAttempts = 3;
  // The player's start: at least this far from every bot, nobody can eat it
  // for `startProtection` seconds, bots do not go for it before `botsNoticeAfter`.
  float playerSpawnClearance = 0.f;
  float startProtection = 0.f;
  float botsNoticeAfter = 0.f;
  // Every match ends: the population control reaches further this many
  // seconds after the start, and a duel still on after `duelTimeLimit`
  // seconds is decided by mass (below 0, and 0 for the duel: never).
  float populationReachesFurtherAfter = 90.f;
  float duelTimeLimit = 90.f;
  std::vector<std::pair<float, float>> softCurrencyMultiplierToPlayerSize{{0.f, 1.f}, {1.f, 1.f}};

  // A missing or damaged file, or a damaged field, is logged and keeps the
  // built-in value.
  static MatchAssets Load(const std::string& path);
};

}  // namespace Content
