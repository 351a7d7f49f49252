#include "content/MatchAssets.h"

#include <cmath>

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
  reader.Float(json, "populationReachesFurtherAfter", "", a.populationReachesFurtherAfter, -1.f, 3600.f, "default kept",
               true);
  reader.Float(json, "duelTimeLimit", "", a.duelTimeLimit, 0.f, 3600.f, "default kept", true);
  const char* key = "softCurrencyMultiplierToPlayerSize";
  const AssetReader::Json* curve = reader.Member(json, key, "", "default kept", true);
  if (!curve) return a;
  std::vector<std::pair<float, float>> keys;
  bool ok = curve->is_array() && !curve->empty();
  for (std::size_t i = 0; ok && i < curve->size(); ++i) {
    const AssetReader::Json& k = (*curve)[i];
    ok = k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number();
    if (!ok) break;
    const double x = k[0].get<double>(), y = k[1].get<double>();
    ok = std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 1e6 && std::fabs(y) < 1e6 &&
         (keys.empty() || static_cast<float>(x) > keys.back().first);
    if (ok) keys.emplace_back(static_cast<float>(x), static_cast<float>(y));
  }
  if (ok)
    a.softCurrencyMultiplierToPlayerSize = std::move(keys);
  else
    reader.Problem(key, "not a list of [mass, multiplier] keys in rising mass", "default kept");
  return a;
}

}  // namespace Content
