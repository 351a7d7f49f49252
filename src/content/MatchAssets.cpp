/*
 * Reads the match's tuning over the built-in values: a field passes through the reader with a
 * range of its own, and an unreadable file returns the defaults as they are.
 */
#include "content/MatchAssets.h"

#include "assets/AssetReader.h"

namespace Content {

using ::Data::Assets::AssetReader;

MatchAssets MatchAssets::Load(const std::string& path) {
  MatchAssets a;
  AssetReader reader("MatchAssets", path);
  AssetReader::Json json;
  if (!reader.ReadFile(path, json)) return a;
  reader.Int(json, "startBiggerCount", "", a.startBiggerCount, 0, 100000, "default kept", true);
  reader.Float(json, "spawnClearance", "", a.spawnClearance, 0.f, 50.f, "default kept", true);
  reader.Int(json, "spawnAttempts", "", a.spawnAttempts, 1, 1000, "default kept", true);
  reader.Float(json, "playerSpawnClearance", "", a.playerSpawnClearance, 0.f, 100.f, "default kept", true);
  reader.Float(json, "startProtection", "", a.startProtection, 0.f, 60.f, "default kept", true);
  reader.Float(json, "botsNoticeAfter", "", a.botsNoticeAfter, 0.f, 60.f, "default kept", true);
  // The range starts at -1 because a value below 0 switches this off while 0 is a real time. For
  // the duel limit below 0 itself means off, so that range starts there.
  reader.Float(json, "populationReachesFurtherAfter", "", a.populationReachesFurtherAfter, -1.f, 3600.f, "default kept",
               true);
  reader.Float(json, "duelTimeLimit", "", a.duelTimeLimit, 0.f, 3600.f, "default kept", true);
  reader.Keys(json, "softCurrencyMultiplierToPlayerSize", "", a.softCurrencyMultiplierToPlayerSize, 1e6f,
              "[mass, multiplier]", "default kept", true);
  return a;
}

}  // namespace Content
