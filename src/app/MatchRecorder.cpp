/*
 * Builds one row per match from Hub signals, in three steps: Begin opens the row, End freezes the
 * result and figures, Finish adds the reward and appends it. `_inMatch` and then `_awaitingReward`
 * mark the step reached, so signals that repeat or come out of turn change nothing. A row becomes
 * visible in rows() only at Finish, and GameSession counts on that to know a match is over.
 */
#include "app/MatchRecorder.h"

#include <cstdio>

#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "match/MatchPlayerData.h"
#include "platform/core/GameObject.h"
#include "profile/PlayerProfile.h"

namespace App {

using Data::Hub;

void MatchRecorder::Awake() {
  auto& go = gameObject();
  // The list is borrowed, not copied; Cleanup resets the pointer so that PlayerPosition never
  // reads a list from an earlier level.
  go.TieSubscription(Hub::PlayersGenerated.Subscribe([this](auto players) { _table = players; }));
  go.TieSubscription(Hub::PlayersSorted.Subscribe([this](auto players) { _table = players; }));
  go.TieSubscription(Hub::Cleanup.Subscribe([this] { _table = nullptr; }));
  go.TieSubscription(Hub::GameStarted.Subscribe([this] { Begin(); }));
  // Followed outside matches too, since the starting mass can be announced before GameStarted;
  // Begin therefore leaves `_playerMass` alone.
  go.TieSubscription(Hub::CurrentPlayerScoreChanged.Subscribe([this](int mass) { _playerMass = mass; }));
  go.TieSubscription(Hub::CurrentPlayerConsumedDasher.Subscribe([this] {
    if (_inMatch) ++_current.kills;
  }));
  go.TieSubscription(Hub::LevelWin.Subscribe([this](const auto&) { End("win"); }));
  go.TieSubscription(Hub::GameOver.Subscribe([this](const auto&) { End("lose"); }));
  go.TieSubscription(Hub::PlayerRewardCalculated.Subscribe([this](int reward) {
    if (_awaitingReward) Finish(reward);
  }));
  // In mid-match this records a "leave" with reward 0. After a win or loss still waiting for its
  // reward, End returns at once and Finish keeps that result with reward 0; once the row is
  // stored, both do nothing.
  go.TieSubscription(Hub::TrackLevelLeave.Subscribe([this](const auto&) {
    End("leave");
    Finish(0);
  }));
  _rows.reserve(64);
}

void MatchRecorder::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

// Numbers the match by the rows stored so far: with 2 rows kept, this one is 3. A row that never
// reached Finish is overwritten and its number used again.
void MatchRecorder::Begin() {
  _current = MatchRow{};
  _current.match = static_cast<int>(_rows.size()) + 1;
  _current.level = Profile::PlayerProfile::VisualLevelIndex() + 1;
  _elapsed = 0.0;
  _inMatch = true;
  UpdateSys::UpdateSystemExt::StartUpdate(this);
  _awaitingReward = false;
}

// The first result of a match stands, as later calls find `_inMatch` already cleared.
void MatchRecorder::End(const char* result) {
  if (!_inMatch) return;
  _inMatch = false;
  UpdateSys::UpdateSystemExt::StopUpdate(this);
  _current.result = result;
  _current.seconds = static_cast<float>(_elapsed);
  _current.finalMass = _playerMass;
  _current.position = PlayerPosition();
  _awaitingReward = true;
}

void MatchRecorder::Finish(int reward) {
  if (!_awaitingReward) return;
  _awaitingReward = false;
  _current.reward = reward;
  _rows.push_back(_current);
}

// The place is the index in the table plus one, so it is a rank only as far as the list is sorted.
// 0 means there is no table or no player in it.
int MatchRecorder::PlayerPosition() const {
  if (!_table) return 0;
  for (std::size_t i = 0; i < _table->size(); ++i)
    if ((*_table)[i]->ControlledByPlayer) return static_cast<int>(i) + 1;
  return 0;
}

std::string MatchRecorder::Describe(const MatchRow& row) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "Match %d: level %d, %s after %.1f s, mass %d, place %d, %d kill%s, reward %d",
                row.match, row.level, row.result.c_str(), static_cast<double>(row.seconds), row.finalMass, row.position,
                row.kills, row.kills == 1 ? "" : "s", row.reward);
  return buf;
}

std::string MatchRecorder::CsvLine(const MatchRow& row) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%d,%d,%s,%d,%.2f,%d,%d,%d", row.match, row.level, row.result.c_str(), row.reward,
                static_cast<double>(row.seconds), row.finalMass, row.position, row.kills);
  return buf;
}

std::string MatchRecorder::Table(const std::vector<MatchRow>& rows) {
  struct Sum {
    const char* name;
    int matches = 0, reward = 0, kills = 0;
    double seconds = 0.0, mass = 0.0;
  };
  Sum sums[] = {{"win"}, {"lose"}, {"leave"}, {"total"}};
  for (const MatchRow& row : rows) {
    for (Sum& s : sums) {
      // A row adds to the line of its own result and to the last one, the total: a "win" goes into
      // sums[0] and sums[3].
      if (row.result != s.name && &s != &sums[3]) continue;
      ++s.matches;
      s.reward += row.reward;
      s.kills += row.kills;
      s.seconds += row.seconds;
      s.mass += row.finalMass;
    }
  }
  std::string out = "result  matches  reward  kills  mean s  mean mass\n";
  for (const Sum& s : sums) {
    // Dividing by 1 when there are no matches prints a mean of 0.0 instead of a NaN.
    const double n = s.matches > 0 ? s.matches : 1;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%-6s  %7d  %6d  %5d  %6.1f  %9.1f\n", s.name, s.matches, s.reward, s.kills,
                  s.seconds / n, s.mass / n);
    out += buf;
  }
  return out;
}

}  // namespace App
