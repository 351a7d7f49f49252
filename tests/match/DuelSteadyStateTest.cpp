#include <gtest/gtest.h>

#include "dashers/Dasher.h"
#include "match/BattleController.h"
#include "match/DuelPlay.h"
#include "match/Gun.h"
#include "support/AllocationCounter.h"

namespace {

// A real match in its duel: the autopiloted player and the last bot shooting
// at each other. Once warm, neither shots, flights, hits nor effects touch
// the heap. The level keeps its first fill of food, so no top-up grows the
// food pool while the duel is measured.
TEST(DuelSteadyStateTest, AWarmDuelFrameAllocatesNothing) {
  BattleTests::DuelPlay play(21, true, 60, R"({"Level_MaxFoodCount": 150})");
  ASSERT_EQ(play.Duel(6.f), BattleTests::Outcome::Running);
  Dashers::Dasher* player = play.player;
  Dashers::Dasher* bot = play.opponent;
  ASSERT_NE(player, nullptr);
  // Only shots and hits take mass.
  int losses = 0;
  int playerMass = player->Mass(), botMass = bot->Mass();
  auto& spy = play.engine->scene().CreateGameObject("Losses");
  player->MassChanged
      .Subscribe([&](int m) {
        losses += m < playerMass;
        playerMass = m;
      })
      .AddTo(spy);
  bot->MassChanged
      .Subscribe([&](int m) {
        losses += m < botMass;
        botMass = m;
      })
      .AddTo(spy);
  std::size_t allocations = 0;
  {
    TestSupport::AllocationCounter counter;
    play.Frames(360);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(play.outcome, BattleTests::Outcome::Running);
  EXPECT_TRUE(Battle::BattleController::GunOf(*player)->FireEnabled());
  EXPECT_GT(losses, 4) << "the measured frames did hold a duel";
}

}  // namespace
