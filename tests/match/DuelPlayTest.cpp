#include <gtest/gtest.h>

#include "match/DuelPlay.h"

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

// The autopilot keeps the bot in its cone while the bot runs straight,
// out of it otherwise, and breaks sideways at each of its throws.
TEST_P(DodgingAndShooting, ThePlayerWinsTheDuel) {
  DuelPlay play(GetParam(), true);
  const Outcome outcome = play.Duel(120.f);
  ASSERT_NE(play.player, nullptr);
  EXPECT_EQ(play.battles, 1);
  EXPECT_EQ(outcome, Outcome::Won) << "player " << play.player->Mass() << ", bot " << play.opponent->Mass();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DodgingAndShooting, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
