/*
 * Turns Hub signals into one MatchRow per match and formats the rows as text. A row passes through
 * three steps: Begin resets it at the game's start, End closes it with a result, and Finish adds
 * the reward and stores it. The flags _inMatch and _awaitingReward guard these steps, so a signal
 * that comes twice or out of turn changes nothing. Bots are followed in _liveBots from spawn to
 * removal, so that each death can be put down to a cause. Describe, CsvLine and Table work on
 * finished rows alone.
 */
#include "app/MatchRecorder.h"

#include <algorithm>
#include <cstdio>

#include "ai/AIControlledDasher.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "match/MatchPlayerData.h"
#include "platform/core/GameObject.h"
#include "profile/PlayerProfile.h"

namespace App {

using Data::Hub;

void MatchRecorder::Awake() {
  auto& go = gameObject();
  // Both signals hand over a pointer to a table kept elsewhere; Cleanup drops it, and the places
  // read from it are guarded against null.
  go.TieSubscription(Hub::PlayersGenerated.Subscribe([this](auto players) { _table = players; }));
  go.TieSubscription(Hub::PlayersSorted.Subscribe([this](auto players) { _table = players; }));
  go.TieSubscription(Hub::Cleanup.Subscribe([this] {
    _table = nullptr;
    _liveBots.clear();
  }));
  go.TieSubscription(Hub::GameStarted.Subscribe([this] { Begin(); }));
  // The place of a lost match is taken as the player is eaten, as its screen does.
  go.TieSubscription(Hub::CurrentPlayerConsumed.Subscribe([this] {
    if (_inMatch && _table) _placeWhenOut = Data::Matchmaking::PlayerPlace(*_table, true);
  }));
  // Followed without testing _inMatch, so a mass announced before the start is already known to
  // the match.
  go.TieSubscription(Hub::CurrentPlayerScoreChanged.Subscribe([this](int mass) { _playerMass = mass; }));
  go.TieSubscription(Hub::CurrentPlayerConsumedDasher.Subscribe([this] {
    if (_inMatch) ++_current.kills;
  }));
  go.TieSubscription(Hub::DasherSpawned.Subscribe([this](Dashers::Dasher* d) {
    if (d && !d->IsControlledByPlayer()) _liveBots.push_back(d);
  }));
  // The pointer is only compared until it is found in the list, so the player's removal, or that
  // of a bot End has already counted, is ignored.
  go.TieSubscription(Hub::DasherRemoved.Subscribe([this](Dashers::Dasher* d) {
    auto it = std::find(_liveBots.begin(), _liveBots.end(), d);
    if (it == _liveBots.end()) return;
    _liveBots.erase(it);
    if (_inMatch) CountBotDeath(*d);
  }));
  go.TieSubscription(Hub::LevelWin.Subscribe([this](const auto&) { End("win"); }));
  go.TieSubscription(Hub::GameOver.Subscribe([this](const auto&) { End("lose"); }));
  go.TieSubscription(Hub::PlayerRewardCalculated.Subscribe([this](int reward) {
    if (_awaitingReward) Finish(reward);
  }));
  // Leaving after a result keeps that result, since End does nothing outside a match. Finish(0)
  // then stores the row only if its reward has not come yet.
  go.TieSubscription(Hub::TrackLevelLeave.Subscribe([this](const auto&) {
    End("leave");
    Finish(0);
  }));
  _rows.reserve(64);
  _liveBots.reserve(64);
}

void MatchRecorder::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

// The level is read now because a win moves the profile on before the row is stored. The match
// number follows the stored rows: after two rows the next match is 3. A row still waiting for its
// reward is dropped here.
void MatchRecorder::Begin() {
  _current = MatchRow{};
  _current.match = static_cast<int>(_rows.size()) + 1;
  _current.level = Profile::PlayerProfile::VisualLevelIndex() + 1;
  _current.player = _playerModel;
  _elapsed = 0.0;
  _placeWhenOut = 0;
  _inMatch = true;
  UpdateSys::UpdateSystemExt::StartUpdate(this);
  _awaitingReward = false;
}

// The first result wins. Bots counted here also leave _liveBots, so their later DasherRemoved
// finds nothing and no death counts twice. The row is not stored yet: it waits for the reward,
// which must therefore be signalled after the result.
void MatchRecorder::End(const char* result) {
  if (!_inMatch) return;
  // The last bot's removal ends the match before this recorder hears of it:
  // one already being consumed is counted now.
  std::erase_if(_liveBots, [this](Dashers::Dasher* d) {
    if (d->CanBeConsumed()) return false;
    CountBotDeath(*d);
    return true;
  });
  _inMatch = false;
  UpdateSys::UpdateSystemExt::StopUpdate(this);
  _current.result = result;
  _current.seconds = static_cast<float>(_elapsed);
  _current.finalMass = _playerMass;
  _current.position = PlayerPosition(result);
  _awaitingReward = true;
}

void MatchRecorder::Finish(int reward) {
  if (!_awaitingReward) return;
  _awaitingReward = false;
  _current.reward = reward;
  _rows.push_back(_current);
}

// Told apart by the brain's state as the bot leaves play: a duellist was
// shot, a bot still on its forced run was sent off, any other was hunted.
void MatchRecorder::CountBotDeath(const Dashers::Dasher& bot) {
  // The cast gives null for a bot with no brain or another kind of brain, and such a death counts
  // as a hunt. Battle mode is tested first, so it outranks a forced run.
  const auto* brain = dynamic_cast<const AI::AIControlledDasher*>(bot._ai);
  if (brain && brain->BattleMode())
    ++_current.duelDeaths;
  else if (brain && brain->IsForcePursuit)
    ++_current.sendOffDeaths;
  else
    ++_current.huntDeaths;
}

// A loss prefers the place noted when the player was eaten, as the table may have changed by the
// time the result comes. Without a table the place is 0.
int MatchRecorder::PlayerPosition(std::string_view result) const {
  if (result == "lose" && _placeWhenOut > 0) return _placeWhenOut;
  return _table ? Data::Matchmaking::PlayerPlace(*_table, result == "lose") : 0;
}

std::string MatchRecorder::Describe(const MatchRow& row) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "Match %d: level %d, %s after %.1f s, mass %d, place %d, %d kill%s, reward %d",
                row.match, row.level, row.result.c_str(), static_cast<double>(row.seconds), row.finalMass, row.position,
                row.kills, row.kills == 1 ? "" : "s", row.reward);
  return buf;
}

// The order of values must match CsvHeader, where the reward stands before the seconds.
std::string MatchRecorder::CsvLine(const MatchRow& row) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "%d,%d,%s,%d,%.2f,%d,%d,%d,%s,%d,%d,%d", row.match, row.level, row.result.c_str(),
                row.reward, static_cast<double>(row.seconds), row.finalMass, row.position, row.kills,
                row.player.c_str(), row.sendOffDeaths, row.huntDeaths, row.duelDeaths);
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
      // Each row is added to the line with its result's name and also to the last line, the total,
      // which skips the name test.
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
    // A result with no matches divides by 1, so its means print as 0.0.
    const double n = s.matches > 0 ? s.matches : 1;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%-6s  %7d  %6d  %5d  %6.1f  %9.1f\n", s.name, s.matches, s.reward, s.kills,
                  s.seconds / n, s.mass / n);
    out += buf;
  }
  int sendOffs = 0, hunts = 0, duels = 0;
  for (const MatchRow& row : rows) {
    sendOffs += row.sendOffDeaths;
    hunts += row.huntDeaths;
    duels += row.duelDeaths;
  }
  const int deaths = sendOffs + hunts + duels;
  // With 3 send-offs, 5 hunts and 2 duels the shares are 30, 50 and 20 percent; with no deaths
  // they are 0.
  const auto share = [deaths](int n) { return deaths > 0 ? 100.0 * n / deaths : 0.0; };
  char buf[160];
  std::snprintf(buf, sizeof buf, "bot deaths %d: send-off %d (%.0f%%), hunt %d (%.0f%%), duel %d (%.0f%%)\n", deaths,
                sendOffs, share(sendOffs), hunts, share(hunts), duels, share(duels));
  out += buf;
  return out;
}

}  // namespace App
