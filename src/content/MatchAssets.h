#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Content {

// The match's tuning: the bigger start's extra mass and the soft-currency
// multiplier by the player's final mass, as (mass, multiplier) keys.
struct MatchAssets {
  int startBiggerCount = 5;
  std::vector<std::pair<float, float>> softCurrencyMultiplierToPlayerSize{{0.f, 1.f}, {1.f, 1.f}};

  // A missing or damaged file, or a damaged field, is logged and keeps the
  // built-in value.
  static MatchAssets Load(const std::string& path);
};

}  // namespace Content
