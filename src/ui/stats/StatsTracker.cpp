/*
 * Counts kills directly in the profile's statistics, driven by two Hub signals.
 */
#include "ui/stats/StatsTracker.h"

#include <algorithm>

#include "framework/signals/Hub.h"
#include "platform/core/GameObject.h"
#include "profile/PlayerProfile.h"

namespace StatsTracking {

void StatsTracker::Awake() {
  _stats = &Profile::PlayerProfile::Stats();
  Data::Hub::GameStarted.Subscribe([this] { _stats->Kills = 0; }).AddTo(gameObject());
  Data::Hub::CurrentPlayerConsumedDasher
      .Subscribe([this] {
        _stats->Kills += 1;
        // Raised with each kill, so a record counts even if the match is never finished.
        _stats->BestKills = std::max(_stats->BestKills, _stats->Kills);
      })
      .AddTo(gameObject());
}

}  // namespace StatsTracking
