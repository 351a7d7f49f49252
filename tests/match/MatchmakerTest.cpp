/*
 * Loads levels and checks what the matchmaker makes of them: the bots with their masses and names,
 * the player, and a table of records sorted by score. Presets, bot count and name list must be in
 * place before the load, because that is when the dashers are requested. GameStarted then divides
 * lobby from match, which changes how ties move the crown and whether a removal touches a record.
 * Records stay in the table after their dasher is consumed and go at the teardown, while ids and
 * the profile carry on into the next level.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "levels/IntRandomizationPreset.h"
#include "levels/MassRndToQuantityData.h"
#include "match/MatchPlayerData.h"
#include "match/Matchmaker.h"
#include "platform/log/LogCapture.h"
#include "profile/PlayerProfile.h"
#include "support/MatchWorld.h"

namespace {

using Data::Hub;
using Data::Matchmaking::MatchPlayerData;
using Data::Matchmaking::PlayerNames;
using Profile::PlayerProfile;

class MatchmakerTest : public TestSupport::MatchWorld {
 protected:
  // Minimum and maximum are the same, so the mass is fixed and a bot's mass tells which preset
  // made it. The level takes over the preset; the pointer returned is only borrowed.
  const Levels::IntRandomizationPreset* Preset(int mass) {
    return level.AddPreset(std::make_unique<Levels::IntRandomizationPreset>("p" + std::to_string(mass), mass, mass));
  }
  // Bot masses in the order the bots were generated (their ids).
  std::vector<int> BotMassesInSpawnOrder() const {
    std::vector<int> out;
    for (Dashers::Dasher* d : Bots()) out.push_back(d->Mass());
    return out;
  }
  // The dasher's id must be in the current table, as the lookup's result is dereferenced directly.
  // The reference leads to the table's own record, so later changes show through it.
  MatchPlayerData& Record(Dashers::Dasher* d) { return *matchmaker->FindPlayer(d->Id); }
  std::vector<std::string> TableNames() const {
    std::vector<std::string> out;
    for (const MatchPlayerData* r : matchmaker->Players()) out.push_back(r->Name);
    return out;
  }
};

TEST_F(MatchmakerTest, PresetsFillTheBotsInListOrderAndTheDefaultTakesTheRest) {
  level.AddOpponentPreset({2, 4, Preset(10)});  // 2 or 3 bots of mass 10
  level.AddOpponentPreset({1, 2, Preset(20)});  // exactly 1 bot of mass 20
  SetBotsCount(5);
  std::set<int> countsOfA;
  // The size of the first group is random, so one load cannot show both outcomes. If 2 and 3 are
  // equally likely, twelve loads miss one of them about once in 2048 runs.
  for (int load = 0; load < 12; ++load) {
    LoadLevel();
    const std::vector<int> masses = BotMassesInSpawnOrder();
    ASSERT_EQ(masses.size(), 5u);
    EXPECT_EQ(matchmaker->BotsCount, 5);
    // Counts the leading run of tens. With 2 the whole list must be 10, 10, 20, 3, 3, and with 3
    // it must be 10, 10, 10, 20, 3.
    std::size_t a = 0;
    while (a < masses.size() && masses[a] == 10) ++a;
    countsOfA.insert(static_cast<int>(a));
    ASSERT_TRUE(a == 2 || a == 3) << "load " << load;
    EXPECT_EQ(masses[a], 20);
    for (std::size_t i = a + 1; i < masses.size(); ++i) EXPECT_EQ(masses[i], 3) << "bot " << i;
    // The player comes last.
    EXPECT_TRUE(Spawned().back()->IsControlledByPlayer());
    Teardown();
  }
  EXPECT_EQ(countsOfA, (std::set<int>{2, 3}));
}

TEST_F(MatchmakerTest, TheBotCountFollowsTheLevelsWon) {
  // The start cycle is used up first, one entry for each level index: 0 gives 2 bots and 1 gives
  // 5. From index 2 on, the infinite cycle supplies the count.
  botsCount._startCycle = {2, 5};
  botsCount._infiniteCycle = {4};
  for (int levelIndex : {0, 1, 2}) {
    PlayerProfile::SetVisualLevelIndex(levelIndex);
    LoadLevel();
    const int expected = levelIndex == 0 ? 2 : levelIndex == 1 ? 5 : 4;
    EXPECT_EQ(matchmaker->BotsCount, expected) << "level index " << levelIndex;
    EXPECT_EQ(static_cast<int>(Bots().size()), expected);
    Teardown();
  }
}

TEST_F(MatchmakerTest, PresetsBeyondTheBotCountAreNotGenerated) {
  // Asks for at least 4 bots where only 3 fit. The group is cut to 3 and the second preset gets
  // none.
  level.AddOpponentPreset({4, 5, Preset(10)});
  level.AddOpponentPreset({2, 3, Preset(20)});
  SetBotsCount(3);
  int requests = 0;
  auto s = Hub::RequestDasherToSpawn.Subscribe([&](const auto&) { ++requests; });
  LoadLevel();
  EXPECT_EQ(BotMassesInSpawnOrder(), (std::vector<int>{10, 10, 10}));
  EXPECT_EQ(requests, 4);  // three bots and the player
  EXPECT_EQ(matchmaker->Players().size(), 4u);
}

TEST_F(MatchmakerTest, TiesPutThePlayerFirstAndMoveTheCrownOnlyOnceTheMatchRuns) {
  SetBotsCount(2);
  LoadLevel();
  auto bots = Bots();
  Dashers::Dasher* player = Player();
  ASSERT_EQ(bots.size(), 2u);
  ASSERT_NE(player, nullptr);
  // Bots of mass 3 each, the player 1: the first bot led alone while the
  // table was built and holds the crown; the tie with the second keeps it.
  EXPECT_TRUE(WearsCrown(bots[0]));
  EXPECT_EQ(matchmaker->LastBiggestPlayer(), &Record(bots[0]));

  player->IncreaseMass(2);  // 3: a three-way tie in the lobby
  // The tie already puts the player at the top of the table, yet the crown stays where it was:
  // order and crown follow separate rules in the lobby.
  EXPECT_EQ(matchmaker->Players().front()->ControlledByPlayer, true);
  EXPECT_TRUE(WearsCrown(bots[0]));
  EXPECT_FALSE(WearsCrown(player));

  Hub::GameStarted.Fire();
  bots[1]->IncreaseMass(0);  // any score change re-sorts
  EXPECT_TRUE(WearsCrown(player));
  EXPECT_FALSE(WearsCrown(bots[0]));
  EXPECT_EQ(matchmaker->LastBiggestPlayer(), &Record(player));

  // A strict lead takes it in the lobby too.
  Hub::LevelWin.Fire({0, 0});
  bots[1]->IncreaseMass(4);
  EXPECT_TRUE(WearsCrown(bots[1]));
  EXPECT_FALSE(WearsCrown(player));
}

TEST_F(MatchmakerTest, AConsumedBotKeepsItsLastScoreAndItsPlace) {
  SetBotsCount(2);
  LoadLevel();
  auto bots = Bots();
  Dashers::Dasher* player = Player();
  bots[0]->IncreaseMass(7);  // 10
  player->IncreaseMass(6);   // 7
  Hub::GameStarted.Fire();
  // Taken while the bot is still in play; the record is what remains to be read once it is
  // consumed.
  MatchPlayerData& eaten = Record(bots[0]);
  bots[0]->Consume();
  EXPECT_FALSE(eaten.IsAlive);
  EXPECT_EQ(eaten.TotalScore, 10);
  player->IncreaseMass(2);  // 9: still below the frozen 10
  EXPECT_EQ(matchmaker->Players().front(), &eaten);
  // Positions count from 1 and include the dead: 9 is behind the frozen 10, and 11 passes it.
  EXPECT_EQ(matchmaker->PlayerPosition(), 2);
  player->IncreaseMass(2);  // 11
  EXPECT_EQ(matchmaker->PlayerPosition(), 1);
  EXPECT_EQ(eaten.TotalScore, 10);
}

TEST_F(MatchmakerTest, RemovalsOutsideAMatchLeaveTheRecordsAlone) {
  SetBotsCount(1);
  LoadLevel();
  Dashers::Dasher* bot = Bots().front();
  MatchPlayerData& record = Record(bot);
  bot->Consume();  // in the lobby
  EXPECT_TRUE(record.IsAlive);
  // Ids start at 1, so 0 belongs to no dasher and means that nobody is waiting to be revived.
  EXPECT_EQ(matchmaker->ReviveId(), 0);
}

TEST_F(MatchmakerTest, NamesDoNotRepeatWithinACycle) {
  // The matchmaker is handed a plain pointer to this list, so the list has to outlive the load.
  PlayerNames three({"Ann", "Ben", "Cal"}, "Three");
  matchmaker->_playerNames = &three;
  SetBotsCount(7);
  LoadLevel();
  std::vector<std::string> names;
  for (Dashers::Dasher* d : Bots()) names.push_back(d->Name);
  ASSERT_EQ(names.size(), 7u);
  const std::set<std::string> all{"Ann", "Ben", "Cal"};
  // Seven bots draw on three names, which makes two full rounds and one more. The order within a
  // round is free, so each round is compared as a set.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.begin() + 3), all);
  EXPECT_EQ(std::set<std::string>(names.begin() + 3, names.begin() + 6), all);
  EXPECT_EQ(all.count(names[6]), 1u);
  EXPECT_EQ(Player()->Name, PlayerProfile::Name());
}

TEST_F(MatchmakerTest, AnEmptyNameListGivesBotNamesAndOneWarning) {
  PlayerNames none({}, "None");
  matchmaker->_playerNames = &none;
  SetBotsCount(4);
  // Must exist before the load to catch its warning. Four bots meet the empty list, but it is
  // reported once.
  Platform::LogCapture log;
  LoadLevel();
  for (Dashers::Dasher* d : Bots()) EXPECT_EQ(d->Name, "Bot");
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "name list is empty"), 1);
}

TEST_F(MatchmakerTest, ARevivedPlayerComesBackWithTheScoreItHadWhenConsumed) {
  SetBotsCount(1);
  LoadLevel();
  Dashers::Dasher* player = Player();
  const int id = player->Id;
  player->IncreaseMass(36);  // 37
  Hub::GameStarted.Fire();
  player->Consume();
  EXPECT_EQ(matchmaker->ReviveId(), id);
  // The score is remembered as it was before the removal: 1 + 36 = 37.
  EXPECT_EQ(matchmaker->ReviveScore(), 37);
  Hub::RevivePlayer.Fire();
  // Fetched again, because the earlier pointer belongs to the consumed dasher. The id is
  // unchanged, so the lookup finds the same record, now pointing at the revived one.
  Dashers::Dasher* revived = Player();
  ASSERT_NE(revived, nullptr);
  EXPECT_EQ(revived->Id, id);
  EXPECT_EQ(revived->Mass(), 37);
  MatchPlayerData& record = Record(revived);
  EXPECT_TRUE(record.IsAlive);
  EXPECT_TRUE(record.PlayerRevivedAlready);
  EXPECT_EQ(record.Dasher, revived);
}

TEST_F(MatchmakerTest, ABiggerStartGrowsThePlayerInTheLobbyOrAtTheNextSpawn) {
  SetBotsCount(1);
  LoadLevel();
  EXPECT_EQ(Player()->Mass(), 1);
  Hub::StartBigger.Fire();  // bought in the lobby
  // The bonus is 5 on top of the starting mass of 1. Below, the same bonus comes from the profile
  // flag while the player spawns.
  EXPECT_EQ(Player()->Mass(), 6);
  Teardown();

  PlayerProfile::SetShouldStartBigger(true);
  LoadLevel();
  EXPECT_EQ(Player()->Mass(), 6);
  EXPECT_EQ(Record(Player()).TotalScore, 6);
  Hub::GameStarted.Fire();
  // The flag is spent once the match has started, so the bonus does not carry over to the level
  // after it.
  EXPECT_FALSE(PlayerProfile::ShouldStartBigger());
}

TEST_F(MatchmakerTest, RenamingReachesThePlayersRecordAndDasherOnly) {
  SetBotsCount(2);
  LoadLevel();
  // Copied before the rename, so that a change to either bot would show.
  const std::vector<std::string> botNames{Bots()[0]->Name, Bots()[1]->Name};
  PlayerProfile::SetName("Zed");
  EXPECT_EQ(Player()->Name, "Zed");
  EXPECT_EQ(Record(Player()).Name, "Zed");
  EXPECT_EQ(Bots()[0]->Name, botNames[0]);
  EXPECT_EQ(Bots()[1]->Name, botNames[1]);
}

TEST_F(MatchmakerTest, ThePlayersRequestIsRepeatedBeforeTheMatchGoesWithoutIt) {
  // One small area: the bot takes it and nothing is left within reach.
  Hub::DasherSpawnBoundsAdded.Fire(Platform::Bounds(Platform::Vector3(0.f), Platform::Vector3(0.5f, 1.f, 0.5f)));
  SetBotsCount(1);
  int requests = 0;
  // Counts from before the load, so it sees the bot's request, the player's first one and each
  // repeat.
  auto s = Hub::RequestDasherToSpawn.Subscribe([&](const auto&) { ++requests; });
  Platform::LogCapture log;
  LoadLevel(false);
  EXPECT_EQ(requests, 1 + 1 + Matchmaking::Matchmaker::kPlayerSpawnRetries);
  EXPECT_EQ(Player(), nullptr);
  ASSERT_EQ(matchmaker->Players().size(), 2u);
  const MatchPlayerData* player = matchmaker->Players().back();
  EXPECT_TRUE(player->ControlledByPlayer);
  // A player without a place still gets a record, marked dead and with score 0, which sorts it
  // behind the bot.
  EXPECT_FALSE(player->IsAlive);
  EXPECT_EQ(player->TotalScore, 0);
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "No free spawn point for the player"), 1);
}

TEST_F(MatchmakerTest, IdsKeepCountingAcrossLevelsAndTheTableIsRebuilt) {
  SetBotsCount(2);
  LoadLevel();
  const int lastId = Player()->Id;
  // Bots are numbered before the player: 1 and 2, then 3. The next level goes on at 4, while its
  // table holds three new records and not six.
  EXPECT_EQ(lastId, 3);
  Teardown();
  EXPECT_TRUE(matchmaker->Players().empty());
  LoadLevel();
  EXPECT_EQ(Bots().front()->Id, lastId + 1);
  EXPECT_EQ(matchmaker->Players().size(), 3u);
}

}  // namespace
