#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "match/BattleController.h"
#include "match/DuelPlay.h"
#include "match/Gun.h"

namespace {

using BattleTests::DuelPlay;
using BattleTests::Outcome;

class StandingStill : public ::testing::TestWithParam<unsigned> {};

// The player never touches the screen: its dasher never starts running, and
// its gun only fires when the bot happens to come into its cone.
TEST_P(StandingStill, ThePlayerLosesTheDuel) {
  DuelPlay play(GetParam(), false);
  const Outcome outcome = play.Duel(120.f);
  ASSERT_NE(play.player, nullptr);
  EXPECT_EQ(play.battles, 1);
  EXPECT_FALSE(play.player->CanConsumeDashers);
  EXPECT_EQ(outcome, Outcome::Lost) << "player " << play.player->Mass() << ", bot " << play.opponent->Mass();
}

INSTANTIATE_TEST_SUITE_P(Seeds, StandingStill, ::testing::Values(1u, 2u, 3u, 4u, 5u));

class DodgingAndShooting : public ::testing::TestWithParam<unsigned> {};

// The autopilot keeps running for food, its gun firing whenever the bot is
// in its cone, and breaks sideways at each of the bot's throws. Food keeps
// both alive for a while: the duel may take a few minutes.
TEST_P(DodgingAndShooting, ThePlayerWinsTheDuel) {
  DuelPlay play(GetParam(), true);
  const Outcome outcome = play.Duel(240.f);
  ASSERT_NE(play.player, nullptr);
  EXPECT_EQ(play.battles, 1);
  EXPECT_EQ(outcome, Outcome::Won) << "player " << play.player->Mass() << ", bot " << play.opponent->Mass();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DodgingAndShooting, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace


namespace {

// Right after the bot throws, the autopilot steers across its own run for a
// moment; before any throw it does not.
TEST(DuelDodgeTest, TheAutopilotBreaksSidewaysWhenTheBotThrows) {
  BattleTests::DuelPlay play(2, true);
  ASSERT_EQ(play.Duel(0.f), Outcome::Running);
  App::Autopilot& pilot = *play.app.autopilot;
  Battle::Gun& gun = *Battle::BattleController::GunOf(*play.opponent);
  ASSERT_TRUE(gun.FireEnabled());
  int throws = 0;
  for (int frame = 0; frame < 60 * 20 && throws < 3; ++frame) {
    const bool held = gun.PreparedBullet() != nullptr;
    play.Frames(1);
    if (!held || gun.PreparedBullet()) continue;
    ++throws;
    // The autopilot sees the throw in its next update, after that frame's
    // steps have turned the run a little further.
    const Platform::Vector3 heading = play.player->CurrentDirection();
    play.Frames(1);
    EXPECT_GT(pilot.DodgeLeft(), pilot.duelDodgeSeconds - 2.f / 60.f) << "throw " << throws;
    EXPECT_NEAR(Platform::Angle(heading, pilot.DodgeDirection()), 80.f, 20.f) << "throw " << throws;
    EXPECT_LT(glm::length(pilot.steering() - pilot.DodgeDirection()), 1e-4f) << "throw " << throws;
  }
  EXPECT_EQ(throws, 3);
}

}  // namespace

namespace {

// A whole headless match with nothing taken off the board: the bots eat and
// are eaten until one is left, the duel follows, and it decides the match.
TEST(DuelInMatchTest, AHeadlessMatchReachesTheDuelAndTheDuelEndsIt) {
  DuelPlay play(3, true);
  bool duelBeforeEnd = false;
  auto& spy = play.engine->scene().CreateGameObject("Order");
  const auto ended = [&] { duelBeforeEnd = play.battles == 1; };
  Data::Hub::LevelWin.Subscribe([&](const Data::Gameplay::WinLevelData&) { ended(); }).AddTo(spy);
  Data::Hub::GameOver.Subscribe([&](const Data::Gameplay::GameOverData&) { ended(); }).AddTo(spy);
  play.Frames(60 * 240);
  ASSERT_NE(play.outcome, Outcome::Running) << "decided within 4 minutes";
  EXPECT_EQ(play.battles, 1);
  EXPECT_TRUE(duelBeforeEnd) << "the duel came first and ended the match";
}

}  // namespace
