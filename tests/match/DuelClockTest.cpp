#include <gtest/gtest.h>

#include <string>

#include "framework/signals/Hub.h"
#include "match/BattleWorld.h"
#include "match/DuelClock.h"
#include "platform/core/Time.h"

using Dashers::Dasher;
using Platform::Vector3;

namespace {

// The duel's controller and its clock (10 s here) over two duellists who
// stand apart with their guns put away, so that only the clock decides.
class DuelClockTest : public BattleTests::BattleWorld {
 protected:
  DuelClockTest() : battle(Controller()), clock(Make("Clock").AddComponent<Battle::DuelClock>()) {
    clock._battle = &battle;
    clock._timeLimit = 10.f;
  }
  // Starts a duel between a player and a bot of these masses; the time it began.
  float StartDuel(Dasher& player, Dasher& rival) {
    Data::Hub::RequestToStartBattle.Fire();
    for (Dasher* d : {&player, &rival}) {
      GunOf(*d).DisableFire();
      d->DisableControl();
      d->StopMovement();
    }
    return Platform::Time::time();
  }
  // Frames until either duellist is out (-1: not within `limit` seconds of `start`).
  float SecondsUntilOneIsOut(Dasher& player, Dasher& rival, float start, float limit) {
    while (Platform::Time::time() - start < limit) {
      Frames(1);
      if (!player.CanBeConsumed() || !rival.CanBeConsumed()) return Platform::Time::time() - start;
    }
    return -1.f;
  }
  Battle::BattleController& battle;
  Battle::DuelClock& clock;
};

// When the time is up the lighter duellist is out, as if shot down (a kill
// for the player when it is the rival); a tie goes to the player. Not a
// frame before the limit, and the clock shows whole seconds left, rounded up.
TEST_F(DuelClockTest, ADuelStillOnWhenTheTimeIsUpIsDecidedByMass) {
  struct Case {
    int player, rival;
    bool playerOut;
  } cases[] = {{20, 12, false}, {12, 20, true}, {15, 15, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("player " + std::to_string(c.player) + ", rival " + std::to_string(c.rival));
    Dasher& player = Join(true, Vector3(-20.f, 0.f, 0.f), c.player);
    Dasher& rival = Join(false, Vector3(20.f, 0.f, 0.f), c.rival);
    int kills = 0, eaten = 0;
    auto& spy = Make("Spy");
    Data::Hub::CurrentPlayerConsumedDasher.Subscribe([&] { ++kills; }).AddTo(spy);
    Data::Hub::CurrentPlayerConsumed.Subscribe([&] { ++eaten; }).AddTo(spy);
    const float start = StartDuel(player, rival);
    ASSERT_TRUE(clock.Running());
    EXPECT_EQ(clock.SecondsLeft(), 10);
    Seconds(0.5f);
    EXPECT_EQ(clock.SecondsLeft(), 10) << "rounded up";
    Seconds(9.f);
    EXPECT_EQ(clock.SecondsLeft(), 1);
    const float outAfter = SecondsUntilOneIsOut(player, rival, start, 11.f);
    EXPECT_GE(outAfter, 10.f - 1e-4f);
    EXPECT_LE(outAfter, 10.f + 2.f / 60.f);
    EXPECT_EQ(player.CanBeConsumed(), !c.playerOut);
    EXPECT_EQ(rival.CanBeConsumed(), c.playerOut);
    EXPECT_EQ(kills, c.playerOut ? 0 : 1);
    EXPECT_EQ(eaten, c.playerOut ? 1 : 0);
    EXPECT_FALSE(clock.Running());
    EXPECT_TRUE(clock.DecidedByTime()) << "the screens say the time decided it";
    Platform::Scene::Destroy(&spy);
    Data::Hub::Cleanup.Fire();
    for (Dasher* d : {&player, &rival})
      if (d->IsCommissioned()) d->Decommission();
    Frames(1);
  }
}

// A duel decided otherwise stops the clock; each duel gets its own full time
// (a second one after a cleanup and a long lobby is not decided at once),
// and a duel that could not be set up (no rival) starts no clock. Only a
// duel the clock ended says it was decided by time, until the next match.
TEST_F(DuelClockTest, EachDuelHasItsOwnTimeAndOneShotDownStopsIt) {
  Dasher& player = Join(true, Vector3(-20.f, 0.f, 0.f), 20);
  Dasher& rival = Join(false, Vector3(20.f, 0.f, 0.f), 12);
  StartDuel(player, rival);
  Seconds(3.f);
  rival.TakeDamage(rival.Mass());
  EXPECT_FALSE(clock.Running()) << "the rival was shot down";
  EXPECT_FALSE(clock.DecidedByTime());
  Seconds(8.f);
  EXPECT_TRUE(player.CanBeConsumed());
  Data::Hub::Cleanup.Fire();
  player.Decommission();
  Seconds(30.f);

  Dasher& player2 = Join(true, Vector3(-20.f, 0.f, 0.f), 12);
  Dasher& rival2 = Join(false, Vector3(20.f, 0.f, 0.f), 20);
  const float start = StartDuel(player2, rival2);
  EXPECT_EQ(clock.SecondsLeft(), 10);
  EXPECT_GE(SecondsUntilOneIsOut(player2, rival2, start, 11.f), 10.f - 1e-4f);
  EXPECT_FALSE(player2.CanBeConsumed());
  EXPECT_TRUE(clock.DecidedByTime());
  Data::Hub::Cleanup.Fire();
  EXPECT_FALSE(clock.DecidedByTime()) << "the next match starts anew";
  for (Dasher* d : {&player2, &rival2})
    if (d->IsCommissioned()) d->Decommission();
  Frames(1);

  Dasher& alone = Join(true, Vector3(0.f), 12);
  Data::Hub::RequestToStartBattle.Fire();  // no bot left to duel
  EXPECT_FALSE(clock.Running());
  alone.Decommission();
}

}  // namespace
