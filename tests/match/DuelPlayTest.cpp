#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "closed_space/Layers.h"
#include "levels/LevelCenter.h"
#include "match/BattleController.h"
#include "match/DuelPlay.h"
#include "match/Gun.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestFood.h"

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

// The autopilot keeps running for food, its gun firing whenever the bot is
// in its cone, and breaks sideways at each of the bot's throws. Food keeps
// both alive for a while: a duel may take a few minutes. Over ten courses of
// play it wins nine or more: one course may still go the bot's way, and the
// rules, not one seeded course, are what this judges.
TEST(DodgingAndShooting, ThePlayerWinsNineDuelsOfTen) {
  int won = 0;
  std::string lost;
  for (unsigned seed = 1; seed <= 10; ++seed) {
    DuelPlay play(seed, true);
    const Outcome outcome = play.Duel(240.f);
    ASSERT_NE(play.player, nullptr) << "seed " << seed;
    EXPECT_EQ(play.battles, 1) << "seed " << seed;
    if (outcome == Outcome::Won) {
      ++won;
    } else {
      lost += " seed " + std::to_string(seed) + " (player " + std::to_string(play.player->Mass()) + ", bot " +
              std::to_string(play.opponent->Mass()) + ")";
    }
  }
  EXPECT_GE(won, 9) << "not won:" << lost;
}

}  // namespace

namespace {

// Before the bot's first throw, a bot within reach draws the autopilot's run
// straight at it (its gun fires along that run); one far off does not.
TEST(DuelDodgeTest, TheAutopilotTurnsOnANearBot) {
  // Three courses of play: the rule holds on each, not on one seeded moment.
  for (const unsigned seed : {4u, 1u, 2u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    BattleTests::DuelPlay play(seed, true, 80);
    ASSERT_EQ(play.Duel(0.8f), Outcome::Running);
    ASSERT_EQ(play.battles, 1);
    App::Autopilot& pilot = *play.app.autopilot;
    for (const float distance : {7.f, 2.f * pilot.duel.aimRange}) {
      // Straight ahead on the player's run: whatever the course so far, the
      // autopilot keeps running at it (the bot stands still meanwhile).
      const Platform::Vector3 run = Platform::SafeNormalize(play.player->CurrentDirection());
      ASSERT_GT(glm::length(run), 0.5f) << "the player runs";
      const Platform::Vector3 at = play.player->Position() + run * distance;
      for (int i = 0; i < 6; ++i) {
        play.opponent->Transform().SetPosition(at);
        play.Frames(1);
      }
      Platform::Vector3 to =
          play.opponent->GetNearestAvatarFor(play.player->Position()).position() - play.player->Position();
      to.y = 0.f;
      const float off = glm::length(pilot.steering() - glm::normalize(to));
      if (distance < pilot.duel.aimRange) {
        EXPECT_LT(off, 1e-3f) << distance;
      } else {
        EXPECT_GT(off, 1e-3f) << distance;
      }
    }
  }
}

// Near the north edge the bot's copy seven units north, across it, is the
// near bot: the run turns north on it, not to a heavy bite of food three
// units east (where the usual play would go) nor back across the level.
TEST(DuelDodgeTest, TheAutopilotTurnsOnANearBotsCopyAcrossTheEdge) {
  BattleTests::DuelPlay play(4, true, 80);
  ASSERT_EQ(play.Duel(0.8f), Outcome::Running);
  ASSERT_EQ(play.battles, 1);
  App::Autopilot& pilot = *play.app.autopilot;
  const float half = Levels::LevelCenter::LevelSize() * 0.5f;
  const Platform::Vector3 nearEdge = Levels::LevelCenter::Pos() + Platform::Vector3(0.f, 0.f, half - 2.f);
  auto& crumb = play.engine->scene().CreateGameObject("Food");
  crumb.SetLayer(ClosedSpace::Layers::Food);
  crumb.transform().SetPosition(nearEdge + Platform::Vector3(3.f, 0.f, 0.f));
  crumb.AddComponent<Platform::SphereCollider>().SetRadius(0.5f);
  crumb.AddComponent<TestSupport::TestFood>().mass = 50;  // worth more to the usual play than the copy
  play.player->Transform().SetPosition(nearEdge);
  play.opponent->Transform().SetPosition(nearEdge + Platform::Vector3(0.f, 0.f, 7.f - 2.f * half));
  play.Frames(2);  // the copies follow their dashers in the first frame
  const Platform::Vector3 copy = play.opponent->GetNearestAvatarFor(play.player->Position()).position();
  ASSERT_GT(copy.z, Levels::LevelCenter::Pos().z + half) << "the copy stands across the north edge";
  Platform::Vector3 toCopy = copy - play.player->Position();
  toCopy.y = 0.f;
  ASSERT_LT(glm::length(toCopy), pilot.duel.aimRange);
  // The run was chosen a frame's movement before these positions.
  EXPECT_LT(glm::length(pilot.steering() - glm::normalize(toCopy)), 0.05f) << "north, through the edge";
}

// A reaction time after the bot throws, the autopilot steers across its own
// run for a moment; before any throw, and within the reaction time, it does
// not. Heavy duellists, so the duel outlasts three throws.
TEST(DuelDodgeTest, TheAutopilotBreaksSidewaysAReactionTimeAfterTheBotThrows) {
  BattleTests::DuelPlay play(2, true, 80);
  ASSERT_EQ(play.Duel(0.f), Outcome::Running);
  App::Autopilot& pilot = *play.app.autopilot;
  Battle::Gun& gun = *Battle::BattleController::GunOf(*play.opponent);
  ASSERT_TRUE(gun.FireEnabled());
  ASSERT_GT(pilot.duel.reactionSeconds, 0.1f);
  const int reactionFrames = static_cast<int>(std::lround(pilot.duel.reactionSeconds * 60.f));
  int throws = 0, quiet = 0;
  for (int frame = 0; frame < 60 * 30 && throws < 3 && play.outcome == Outcome::Running; ++frame) {
    const bool held = gun.PreparedBullet() != nullptr;
    // Throws are what is judged, not whether the course of play brings the
    // player into the bot's cone: a bot that holds its ball for two seconds
    // throws it at the player.
    const bool forced = held && ++quiet > 120;
    if (forced) gun.Fire(play.player->Position(), play.player->CurrentDirection());
    EXPECT_LE(pilot.duel.DodgeLeft(), 0.f) << "no dodge before a throw";
    play.Frames(1);
    if (!held || gun.PreparedBullet()) continue;
    ++throws;
    quiet = 0;
    // The autopilot sees the throw in its next update (a forced throw, made
    // between frames, in the frame just played) and breaks away a reaction
    // time later, turning off the run its dasher has in the frame it decides
    // (the dasher has moved by then; the new steering comes next).
    int waited = forced ? 1 : 0;
    for (; waited < 2 * reactionFrames && pilot.duel.DodgeLeft() <= 0.f; ++waited) play.Frames(1);
    const Platform::Vector3 heading = play.player->CurrentDirection();
    EXPECT_GE(waited, reactionFrames) << "throw " << throws;
    EXPECT_LE(waited, reactionFrames + 2) << "throw " << throws;
    EXPECT_GT(pilot.duel.DodgeLeft(), pilot.duel.dodgeSeconds - 2.f / 60.f) << "throw " << throws;
    // 80 degrees off the run the autopilot saw; the run may turn within that
    // frame's fixed steps before it looks, so the heading a frame earlier is
    // only near it. Across the run either way, never ahead or back.
    const float across = Platform::Angle(heading, pilot.duel.DodgeDirection());
    EXPECT_GT(across, 50.f) << "throw " << throws;
    EXPECT_LT(across, 130.f) << "throw " << throws;
    EXPECT_LT(glm::length(pilot.steering() - pilot.duel.DodgeDirection()), 1e-4f) << "throw " << throws;
    // Let the dodge run out before looking for the next throw; a throw the
    // bot makes meanwhile brings a dodge of its own, which runs out too.
    int sinceThrow = 0;
    for (int wait = 0; wait < 60 * 10 && (pilot.duel.DodgeLeft() > 0.f || sinceThrow <= reactionFrames + 2); ++wait) {
      const bool armed = gun.PreparedBullet() != nullptr;
      play.Frames(1);
      sinceThrow = armed && !gun.PreparedBullet() ? 0 : sinceThrow + 1;
    }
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

namespace {

// The duel is a short closing fight, not a siege, even between the heavy
// duellists a match usually leaves: the bot shoots a player who stands
// still down within a minute, and a duel against the autopilot, which turns
// on the bot and dodges its throws, is decided either way within a minute
// and a half.
class DuelLength : public ::testing::TestWithParam<unsigned> {};
constexpr int kHeavy = 100;

TEST_P(DuelLength, TheBotShootsDownAStandingPlayerWithinAMinute) {
  DuelPlay play(GetParam(), false, kHeavy);
  const Outcome outcome = play.Duel(120.f);
  ASSERT_NE(play.player, nullptr);
  EXPECT_EQ(play.battles, 1);
  ASSERT_EQ(outcome, Outcome::Lost) << "player " << play.player->Mass() << ", bot " << play.opponent->Mass();
  EXPECT_LT(play.endedAt - play.battleStartedAt, 60.f);
}

TEST_P(DuelLength, ADuelWithTheAutopilotIsDecidedWithinNinetySeconds) {
  DuelPlay play(GetParam(), true, kHeavy);
  const Outcome outcome = play.Duel(240.f);
  ASSERT_NE(play.player, nullptr);
  EXPECT_EQ(play.battles, 1);
  ASSERT_NE(outcome, Outcome::Running) << "player " << play.player->Mass() << ", bot " << play.opponent->Mass();
  EXPECT_LT(play.endedAt - play.battleStartedAt, 90.f);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DuelLength, ::testing::Range(6u, 14u));

}  // namespace
