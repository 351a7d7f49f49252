#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AIControlledDasher.h"
#include "app/MatchRecorder.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "match/BattleController.h"
#include "platform/core/GameObject.h"
#include "support/MatchWorld.h"

using Dashers::Dasher;

namespace {

// The match's components with the duel's controller and the recorder, as the
// headless game has them.
class MatchRecorderTest : public TestSupport::MatchWorld {
 protected:
  MatchRecorderTest() {
    Make("Battle").AddComponent<Battle::BattleController>();
    recorder = &Make("Recorder").AddComponent<App::MatchRecorder>();
  }
  // A match of `masses.size()` bots of those masses, the player at `playerMass`.
  std::vector<Dasher*> StartMatch(const std::vector<int>& masses, int playerMass) {
    SetBotsCount(static_cast<int>(masses.size()));
    LoadLevel();
    Data::Hub::GameStarted.Fire();
    std::vector<Dasher*> bots = Bots();
    for (std::size_t i = 0; i < bots.size() && i < masses.size(); ++i) bots[i]->SetScoreValue(masses[i]);
    if (Player()) Player()->SetScoreValue(playerMass);
    return bots;
  }
  // Cleans the level up as the loader does before the next one.
  void EndLevel() {
    Teardown();
    for (Dasher* d : Spawned()) d->Decommission();
    Frames(1);
  }
  static AI::AIControlledDasher& BrainOf(Dasher& d) { return *dynamic_cast<AI::AIControlledDasher*>(d._ai); }
  const App::MatchRow& LastRow() const { return recorder->rows().back(); }

  App::MatchRecorder* recorder = nullptr;
};

// Sent off: still on the population control's forced run when eaten; one that
// gave the run up and any other eaten bot was hunted; the last one, shot down
// in the duel, ends the match before the recorder hears its removal and still
// counts. A second match counts its own bots only.
TEST_F(MatchRecorderTest, EachBotDeathIsCountedByItsCause) {
  std::vector<Dasher*> bots = StartMatch({6, 6, 6, 6, 20}, 8);
  ASSERT_EQ(bots.size(), 5u);
  BrainOf(*bots[0]).ForcePursuit(bots[4]);
  bots[0]->Consume();
  BrainOf(*bots[1]).ForcePursuit(bots[4]);
  BrainOf(*bots[1]).RemoveTarget();  // it saw the jaws close and fled
  bots[1]->Consume();
  bots[2]->Consume();
  bots[3]->Consume();
  ASSERT_TRUE(BrainOf(*bots[4]).BattleMode()) << "one bot left: the duel";
  bots[4]->TakeDamage(bots[4]->Mass());
  ASSERT_EQ(recorder->rows().size(), 1u);
  EXPECT_EQ(LastRow().result, "win");
  EXPECT_EQ(LastRow().sendOffDeaths, 1);
  EXPECT_EQ(LastRow().huntDeaths, 3);
  EXPECT_EQ(LastRow().duelDeaths, 1);
  EXPECT_NE(
      App::MatchRecorder::Table(recorder->rows()).find("bot deaths 5: send-off 1 (20%), hunt 3 (60%), duel 1 (20%)"),
      std::string::npos);

  EndLevel();
  bots = StartMatch({6, 6}, 8);
  ASSERT_EQ(bots.size(), 2u);
  bots[0]->Consume();
  bots[1]->TakeDamage(bots[1]->Mass());
  ASSERT_EQ(recorder->rows().size(), 2u);
  EXPECT_EQ(LastRow().match, 2);
  EXPECT_EQ(LastRow().sendOffDeaths, 0);
  EXPECT_EQ(LastRow().huntDeaths, 1);
  EXPECT_EQ(LastRow().duelDeaths, 1);
}

// The place is the one the result shows: a winner is first even though a bot
// that died heavier still stands above it on the score table; a player eaten
// is one behind every bot still in as it was eaten (bots eaten in the fail's
// grace do not lift it, a lighter bot still in does not let it pass); a
// player leaving ranks by mass among those still in.
TEST_F(MatchRecorderTest, ThePlaceIsTheOneTheResultShows) {
  std::vector<Dasher*> bots = StartMatch({30, 6}, 10);
  bots[0]->Consume();
  bots[1]->TakeDamage(bots[1]->Mass());
  ASSERT_EQ(recorder->rows().size(), 1u);
  EXPECT_EQ(LastRow().result, "win");
  EXPECT_EQ(LastRow().position, 1);

  EndLevel();
  bots = StartMatch({20, 5, 7}, 10);
  Player()->Consume();
  bots[1]->Consume();  // within the second's grace
  Seconds(1.1f);
  ASSERT_EQ(recorder->rows().size(), 2u);
  EXPECT_EQ(LastRow().result, "lose");
  EXPECT_EQ(LastRow().position, 4);

  EndLevel();
  bots = StartMatch({20, 5, 30}, 10);
  bots[2]->Consume();
  Data::Hub::RequestLobbyTransition.Fire();
  ASSERT_EQ(recorder->rows().size(), 3u);
  EXPECT_EQ(LastRow().result, "leave");
  EXPECT_EQ(LastRow().position, 2) << "behind the live 20, ahead of the live 5; the 30 is out";
}

}  // namespace
