/*
 * Keeps running totals of the player's growth and meals from Hub signals, for Describe to print at
 * any time. Food has no signal of its own here: each rise in mass counts as food, and a dasher
 * eaten takes one back.
 */
#include "app/MatchSummary.h"

#include <cstdio>

#include "framework/signals/Hub.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "profile/PlayerProfile.h"

namespace App {

void MatchSummary::Awake() {
  auto& go = gameObject();
  Data::Hub::GameStarted.Subscribe([this] { _inMatch = true; }).AddTo(go);
  Data::Hub::CurrentPlayerScoreChanged.Subscribe([this](int mass) {
    // Compared with the previous mass before that is replaced: 10 to 13 counts one food, 13 to 9
    // none.
    if (_inMatch && mass > currentMass) ++foodEaten;
    currentMass = mass;
    if (mass > maxMass) maxMass = mass;
  }).AddTo(go);
  Data::Hub::CurrentPlayerConsumedDasher.Subscribe([this] {
    ++dashersEaten;
    // With 4 foods counted, a dasher's growth makes 5 and this restores 4; the test keeps the
    // count from going negative.
    if (foodEaten > 0) --foodEaten;  // that growth was a dasher, not food
  }).AddTo(go);
  Data::Hub::CurrentPlayerConsumed.Subscribe([this] { playerConsumed = true; }).AddTo(go);
}

std::string MatchSummary::Describe() const {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "Player: %s, level %d, %d soft currency\n"
                "Played: %s for %.1f s of game time\n"
                "Mass reached: %d (now %d), food eaten: %d, dashers eaten: %d%s\n",
                Profile::PlayerProfile::Name().c_str(), Profile::PlayerProfile::VisualLevelIndex() + 1,
                Profile::PlayerProfile::SoftCurrency(), levelName.c_str(), static_cast<double>(Platform::Time::time()),
                maxMass, currentMass, foodEaten, dashersEaten, playerConsumed ? ", consumed" : "");
  return buf;
}

}  // namespace App
