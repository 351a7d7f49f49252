/*
 * Checks how removals of bots and of the player become progress, result signals and rewards. The
 * fixture subscribes to the hub's signals and writes each as a line of text into one list, so a
 * test compares both the order and the numbers. Matches are played by consuming dashers directly;
 * a win is signalled at once, while a fail waits a second. Expected rewards come either from a
 * flat multiplier of one half or from the shipped curve, worked out a second time in the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "content/CurveKeys.h"
#include "content/MatchAssets.h"

#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "match/LevelProgressHandler.h"
#include "match/Matchmaker.h"
#include "platform/core/Time.h"
#include "profile/PlayerProfile.h"
#include "support/MatchWorld.h"

namespace {

using Data::Hub;
using Matchmaking::LevelProgressHandler;
using Profile::PlayerProfile;

using Keys = std::vector<std::pair<double, double>>;

// The keys of the shipped reward curve, read straight from the file.
Keys ShippedRewardKeys() {
  std::ifstream in(DASHERS_SOURCE_DIR "/assets/match/match.json");
  const auto json = nlohmann::json::parse(in, nullptr, false);
  Keys keys;
  // Parsing is told not to throw, so a missing or broken file gives no keys, and the caller's
  // check on their number reports it.
  if (json.is_discarded()) return keys;
  for (const auto& k : json.value("softCurrencyMultiplierToPlayerSize", nlohmann::json::array()))
    keys.emplace_back(k.at(0).get<double>(), k.at(1).get<double>());
  return keys;
}

// The multiplier at `mass` on straight lines between the keys, held flat
// beyond the ends: worked out here, not by the game's curve.
double MultiplierAt(const Keys& keys, double mass) {
  // There must be at least one key, and the keys must rise in mass.
  if (mass <= keys.front().first) return keys.front().second;
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (mass <= keys[i].first) {
      const auto& [x0, y0] = keys[i - 1];
      const auto& [x1, y1] = keys[i];
      // For example, between keys (0, 1) and (10, 0.5) a mass of 4 gives 1 - 0.5 * 4 / 10 = 0.8.
      return y0 + (y1 - y0) * (mass - x0) / (x1 - x0);
    }
  return keys.back().second;
}

// Every result signal in the order fired, with its numbers.
class LevelProgressHandlerTest : public TestSupport::MatchWorld {
 protected:
  LevelProgressHandlerTest() {
    subs.push_back(Hub::RequestToStartBattle.Subscribe([this] { Log("battle"); }));
    subs.push_back(
        Hub::TrackLevelWin.Subscribe([this](const auto& d) { Log("track-win", d.VisualLevelIndex, d.Progress); }));
    subs.push_back(Hub::LevelWin.Subscribe([this](const auto& d) { Log("win", d.VisualLevelIndex, d.Progress); }));
    // The 0 in a fail's line is written here and is not read from the signal, so these lines say
    // nothing about the level.
    subs.push_back(Hub::TrackLevelFail.Subscribe([this](const auto& d) { Log("track-fail", 0, d.Progress); }));
    subs.push_back(Hub::GameOver.Subscribe([this](const auto& d) { Log("fail", 0, d.Progress); }));
    subs.push_back(
        Hub::TrackLevelLeave.Subscribe([this](const auto& d) { Log("leave", d.VisualLevelIndex, d.Progress); }));
    subs.push_back(Hub::CurrentLevelChanged.Subscribe([this](int level) { Log("level", level); }));
    subs.push_back(Hub::PlayerRewardCalculated.Subscribe([this](int reward) { Log("reward", reward); }));
    subs.push_back(Hub::LoadCurrentLevel.Subscribe([this] { Log("load"); }));
  }
  // A negative number counts as absent and is left out, while 0 is written: "load" stands alone, a
  // leave of level 1 at half progress reads "leave 1 50".
  void Log(const char* what, int a = -1, int b = -1) {
    std::string line = what;
    if (a >= 0) line += " " + std::to_string(a);
    if (b >= 0) line += " " + std::to_string(b);
    events.push_back(line);
  }
  // The number of bots has to be set before the level that spawns them is loaded. What loading and
  // starting signalled is dropped, so a test sees only what follows.
  void StartMatch(int bots) {
    SetBotsCount(bots);
    LoadLevel();
    Hub::GameStarted.Fire();
    events.clear();
  }
  std::vector<std::string> events;
  std::vector<Platform::Subscription> subs;
};

TEST_F(LevelProgressHandlerTest, EightBotsAskForTheBattleAtOneLeftAndWinAtNone) {
  StartMatch(8);
  // The list is taken once, so the indexes below keep their meaning while bots leave play.
  auto bots = Bots();
  ASSERT_EQ(bots.size(), 8u);
  // Six of eight gone is 75 percent, and with two bots left there is no call for the battle yet.
  for (int i = 0; i < 6; ++i) bots[static_cast<std::size_t>(i)]->Consume();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(progress->LevelProgress(), 75);
  bots[6]->Consume();
  EXPECT_EQ(events, (std::vector<std::string>{"battle"}));
  EXPECT_EQ(progress->LevelProgress(), 88);  // 87.5 to the even neighbour
  events.clear();
  // The mass is raised before the last bot goes because the reward is worked out during the win:
  // 50 + 20 * 0.5 = 60.
  Player()->IncreaseMass(19);  // 20
  bots[7]->Consume();
  EXPECT_EQ(events, (std::vector<std::string>{"track-win 0 100", "win 0 100", "level 1", "reward 60"}));
  EXPECT_FALSE(progress->LevelInProgress());
}

// The battle is asked for when a removal leaves one bot. Here the match starts with one and the
// first removal leaves none, so it goes straight to the win.
TEST_F(LevelProgressHandlerTest, ASingleBotMatchNeverAsksForTheBattle) {
  StartMatch(1);
  Bots().front()->Consume();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0], "track-win 0 100");
  for (const auto& e : events) EXPECT_NE(e, "battle");
}

TEST_F(LevelProgressHandlerTest, ALevelWithoutBotsIsWonAsItStarts) {
  StartMatch(0);
  EXPECT_TRUE(events.empty());  // the other starters see the start first
  Frames(1);
  EXPECT_EQ(events,
            (std::vector<std::string>{"track-win 0 100", "win 0 100", "level 1", "reward 50"}));  // 0.5 rounds to 0
}

TEST_F(LevelProgressHandlerTest, TheFailComesOneSecondAfterThePlayerIsConsumed) {
  StartMatch(4);
  Bots().front()->Consume();   // progress 25
  Player()->IncreaseMass(26);  // 27: 13.5 rounds to 14
  // Only what follows the player's end is to be timed, so the list starts empty here.
  events.clear();
  const float eatenAt = Platform::Time::time();
  Player()->Consume();
  Seconds(0.9f);
  EXPECT_TRUE(events.empty());
  // On the limit: not a frame before the second is up, and within two frames after it.
  float failedAfter = -1.f;
  // Frames are run one at a time to catch the moment of the fail. The 1.2 s bound ends the loop if
  // no fail comes, and failedAfter stays at -1, which the first check below rejects.
  while (failedAfter < 0.f && Platform::Time::time() - eatenAt < 1.2f) {
    Frames(1);
    if (!events.empty()) failedAfter = Platform::Time::time() - eatenAt;
  }
  EXPECT_GE(failedAfter, 1.f - 1e-4f);
  EXPECT_LE(failedAfter, 1.f + 2.f / 60.f);
  EXPECT_EQ(events, (std::vector<std::string>{"track-fail 0 25", "fail 0 25", "reward 14"}));
  // A lost match leaves the player on the same level.
  EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 0);
}

TEST_F(LevelProgressHandlerTest, WinningWithinTheGraceCancelsTheFail) {
  StartMatch(1);
  Player()->Consume();
  Seconds(0.5f);
  Bots().front()->Consume();
  // Long enough for the fail's second to run out, had it not been cancelled.
  Seconds(2.f);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0], "track-win 0 100");
  // With the only bot gone, progress is 100, so a late fail would be logged in just this form.
  for (const auto& e : events) EXPECT_NE(e, "fail 0 100");
}

TEST_F(LevelProgressHandlerTest, RewardsForAWinAFailAndALeave) {
  struct Case {
    const char* what;
    int mass;
    bool win;
    int expected;
  } cases[] = {
      {"win: base plus half the mass", 30, true, 50 + 15},
      {"win: 12.5 rounds to 12", 25, true, 50 + 12},
      {"fail: the mass part only", 30, false, 15},
      {"fail: 13.5 rounds to 14", 27, false, 14},
      {"fail at mass 0", 0, false, 0},
  };
  // A flat half makes odd masses end on .5, which shows the rounding to even: 12.5 goes down to 12
  // and 13.5 up to 14.
  const auto half = Platform::AnimationCurve::Constant(0.f, 1.f, 0.5f);
  for (const Case& c : cases) EXPECT_EQ(LevelProgressHandler::Reward(half, c.mass, 50, c.win), c.expected) << c.what;

  // In play: a win and a fail add up in the profile; a leave pays nothing.
  StartMatch(1);
  Player()->IncreaseMass(29);  // 30
  Bots().front()->Consume();
  EXPECT_EQ(PlayerProfile::SoftCurrency(), 65);
  Teardown();
  StartMatch(1);
  Player()->IncreaseMass(29);
  Player()->Consume();
  // The fail and its reward come a second after the player is consumed, so the profile is read
  // after that.
  Seconds(1.5f);
  EXPECT_EQ(PlayerProfile::SoftCurrency(), 65 + 15);
  Teardown();
  StartMatch(2);
  Bots().front()->Consume();
  events.clear();
  Hub::RequestLobbyTransition.Fire();
  // The level is 1 because the first match was won and the second, lost, did not move it. One of
  // two bots gone makes 50.
  EXPECT_EQ(events, (std::vector<std::string>{"leave 1 50", "load"}));
  EXPECT_EQ(PlayerProfile::SoftCurrency(), 80);
}

// The mass part grows with the player's mass along the shipped curve, which
// falls as the mass grows: read at another mass, some of these would be
// off by one or more.
TEST_F(LevelProgressHandlerTest, TheShippedCurveIsReadAtThePlayersMass) {
  const Keys keys = ShippedRewardKeys();
  ASSERT_GE(keys.size(), 2u);
  bool varies = false;
  for (const auto& k : keys) varies = varies || k.second != keys.front().second;
  ASSERT_TRUE(varies) << "a flat curve cannot tell one mass from another";
  const auto curve = Content::StraightSegments(
      Content::MatchAssets::Load(DASHERS_SOURCE_DIR "/assets/match/match.json").softCurrencyMultiplierToPlayerSize);
  // nearbyint rounds halves to even in the default rounding mode, as the rewards do.
  auto part = [&](int mass) { return static_cast<int>(std::nearbyint(MultiplierAt(keys, mass) * mass)); };
  // The masses run from a player that has eaten nothing to a very large one, and a win must differ
  // from a fail by the base of 50 alone.
  for (int mass : {1, 7, 20, 30, 45, 75, 100, 160, 400}) {
    EXPECT_EQ(LevelProgressHandler::Reward(curve, mass, 50, false), part(mass)) << "fail at mass " << mass;
    EXPECT_EQ(LevelProgressHandler::Reward(curve, mass, 50, true), 50 + part(mass)) << "win at mass " << mass;
  }

  // In play, at the mass the player ends the match with.
  progress->_scMultiplierToPlayerSize = curve;
  StartMatch(1);
  Player()->IncreaseMass(29);  // 30
  Bots().front()->Consume();
  // The reward is the last signal of a result, so it is read from the end of the list.
  EXPECT_EQ(events.back(), "reward " + std::to_string(50 + part(30)));
  Teardown();
  StartMatch(1);
  Player()->IncreaseMass(44);  // 45
  Player()->Consume();
  Seconds(1.1f);
  EXPECT_EQ(events.back(), "reward " + std::to_string(part(45)));
}

// What one match leaves behind is gone in the next: a second match left at
// once has made no progress, whatever the first one made.
TEST_F(LevelProgressHandlerTest, TheSecondMatchStartsFromNothing) {
  StartMatch(1);
  Player()->IncreaseMass(29);  // 30
  Bots().front()->Consume();
  ASSERT_EQ(events.back(), "reward 65");
  Teardown();
  StartMatch(2);
  Hub::RequestLobbyTransition.Fire();
  // The first match's win moved the level to 1, but its 100 percent must not show: none of the two
  // new bots is gone.
  EXPECT_EQ(events, (std::vector<std::string>{"leave 1 0", "load"}));
}

TEST_F(LevelProgressHandlerTest, ALobbyRequestOutsideAMatchOnlyReloads) {
  StartMatch(1);
  Bots().front()->Consume();
  events.clear();
  // The win has already ended the match, so no leave is signalled and only the reload follows.
  Hub::RequestLobbyTransition.Fire();
  EXPECT_EQ(events, (std::vector<std::string>{"load"}));
}

TEST_F(LevelProgressHandlerTest, RemovalsInTheLobbyAreNotCounted) {
  SetBotsCount(3);
  // The level is loaded but GameStarted is not fired, so the bots are there while the match is not
  // under way.
  LoadLevel();
  Bots().front()->Consume();
  EXPECT_EQ(progress->AliveBots(), 3);
  EXPECT_EQ(progress->LevelProgress(), 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(LevelProgressHandlerTest, TheWinCarriesTheLevelBeforeItAdvances) {
  PlayerProfile::SetVisualLevelIndex(4);
  StartMatch(1);
  Bots().front()->Consume();
  ASSERT_GE(events.size(), 3u);
  // The win is signalled with the level just played, 4, and only then does the profile move on to
  // 5. Index 0 holds the tracking signal.
  EXPECT_EQ(events[1], "win 4 100");
  EXPECT_EQ(events[2], "level 5");
  EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 5);
}

TEST_F(LevelProgressHandlerTest, ProgressRoundsHalvesToEven) {
  struct Case {
    // The halves go both ways: one of eight gone is 12.5 and gives 12, seven gone is 87.5 and
    // gives 88. No bots at all gives 0 instead of a division by zero, although the win of such a
    // level is signalled with 100.
    int total, alive, expected;
  } cases[] = {{8, 7, 12}, {8, 1, 88}, {8, 5, 38}, {3, 1, 67}, {4, 2, 50}, {1, 0, 100}, {0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(LevelProgressHandler::Progress(c.total, c.alive), c.expected)
        << c.total << " bots, " << c.alive << " alive";
}

}  // namespace
