/*
 * Checks a bot's brain by stepping game time and reading back its target, time-outs, wander and
 * battle values, heading and path requests. The fixture picks a behaviour tree that does nothing
 * before a test spawns its bot, so the changes seen come from the brain's own timers and from
 * direct calls. A test gives the brain a target or a destination, lets frames pass, then compares
 * elapsed times with the expected ranges. The steering tests add a navigation graph and watch the
 * path finder's pending requests.
 */
#include <gtest/gtest.h>

#include "../platform/nav/NavTestSupport.h"
#include "ai/AIControlledDasher.h"
#include "ai/AISettingsBlock.h"
#include "content/BotBrain.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/PathFinder.h"
#include "support/DasherWorld.h"
#include "support/PrivateFolder.h"

using AI::AIControlledDasher;
using Dashers::Dasher;
using Platform::Vector3;

namespace {

class BrainTest : public TestSupport::DasherWorld {
 protected:
  // Bots whose tree has what the brain needs and never acts, so only the
  // brain moves them.
  BrainTest() {
    // The root is a lone comparison with no action under it, so ticking the tree moves nothing.
    // The variables are there because the brain works with them by name; leaving one out would
    // change what is tested.
    const std::string path = TestSupport::WritePrivateFile("brain_test_tree.json", R"({"variables": [
      {"name": "PursuitDuration", "kind": "SharedFloat"}, {"name": "WanderDuration", "kind": "SharedFloat"},
      {"name": "BattleAttackDuration", "kind": "SharedFloat"}, {"name": "FoodInProximity", "kind": "SharedTransformList"},
      {"name": "SelfMass", "kind": "SharedInt"}],
      "root": {"type": "CompareSharedFloat", "variable": {"var": "WanderDuration"}, "operation": "LessThan", "compareTo": -1000}})");
    Content::BotTrees::Use(path);
  }
  // The dasher's _ai must be an AIControlledDasher, since the cast result is dereferenced
  // directly.
  static AIControlledDasher& BrainOf(Dasher& d) { return *dynamic_cast<AIControlledDasher*>(d._ai); }
  // A bot with its brain switched on, as the match start does.
  AIControlledDasher& Bot(const Vector3& pos, int mass = 5) {
    // Prey is made with plain Spawn instead, without the EnableControl call that follows here.
    Dasher& d = Spawn(false, pos, mass);
    d.EnableControl();
    return BrainOf(d);
  }
  // Seconds, frame by frame, calling `each` after every frame.
  template <class F>
  void Run(float seconds, F&& each) {
    // The end is a point in game time, so the number of frames depends on the frame step and the
    // last one may overshoot slightly.
    const float end = Platform::Time::time() + seconds;
    while (Platform::Time::time() < end) {
      Frames(1);
      each();
    }
  }
};

// The pursuit lasts 5 s and the time-out another 5 s, so the target is dropped at 5 and free again
// at 10, both counted from the start. Running for 11 s leaves room to see the second event.
TEST_F(BrainTest, AnOverlongPursuitPutsTheTargetOnTimeOutForFiveSeconds) {
  AIControlledDasher& brain = Bot(Vector3(-10.f, 0.f, 0.f));
  Dasher& prey = Spawn(false, Vector3(10.f, 0.f, 0.f), 3);
  brain.SetTarget(&prey);
  EXPECT_FLOAT_EQ(brain.PursuitDuration(), 5.f);
  EXPECT_EQ(prey.CurrentDasherPursuers(), 1);

  float droppedAt = -1.f, freedAt = -1.f;
  const float start = Platform::Time::time();
  Run(11.f, [&] {
    if (droppedAt < 0.f && !brain.HasTarget()) droppedAt = Platform::Time::time() - start;
    // Before the drop there is no time-out either, so freedAt may only be taken once droppedAt is
    // set. Both keep their first value because -1 marks them as unset.
    if (droppedAt >= 0.f && freedAt < 0.f && !brain.HasTimeoutFor(&prey)) freedAt = Platform::Time::time() - start;
  });
  EXPECT_NEAR(droppedAt, 5.f, 0.05f);
  EXPECT_NEAR(freedAt, 10.f, 0.05f);
  EXPECT_EQ(prey.CurrentDasherPursuers(), 0) << "the dropped target no longer counts the bot";
  EXPECT_FALSE(brain.IsForcePursuit);
}

TEST_F(BrainTest, TheDasherAnswersTimeOutsThroughItsBrain) {
  AIControlledDasher& brain = Bot(Vector3(-10.f, 0.f, 0.f));
  Dasher& prey = Spawn(false, Vector3(10.f, 0.f, 0.f), 3);
  Dasher& self = *brain.Dasher();
  self.SetTarget(&prey);
  EXPECT_EQ(brain.Target, &prey);
  // Just past the 5 s pursuit, and well before the time-out that follows it ends.
  Seconds(5.2f);
  EXPECT_TRUE(self.HasTimeoutFor(&prey));
  EXPECT_FALSE(self.HasTimeoutFor(&self));
}

TEST_F(BrainTest, AForcedPursuitOfATimedOutTargetOutlastsItsDuration) {
  AIControlledDasher& brain = Bot(Vector3(-10.f, 0.f, 0.f));
  // Pins the time-out to 8 s so that it outlasts the forced run. The target is dropped at 5 s and
  // stays on time-out until 13 s; the run forced at 5.2 s uses up its 5 s at 10.2 s, and the check
  // comes at about 10.7 s.
  brain._minMaxPursuitTimeout = {8.f, 8.f};
  Dasher& prey = Spawn(false, Vector3(10.f, 0.f, 0.f), 3);
  brain.SetTarget(&prey);
  Seconds(5.2f);
  ASSERT_TRUE(brain.HasTimeoutFor(&prey));
  brain.ForcePursuit(&prey);
  EXPECT_TRUE(brain.IsForcePursuit);
  Seconds(5.5f);  // its own duration runs out while the target is still on time-out
  EXPECT_EQ(brain.Target, &prey);
  EXPECT_TRUE(brain.IsForcePursuit);
}

TEST_F(BrainTest, BattleModeFreezesPursuitAndTimeOutsAndCyclesAttackAndRetreat) {
  AIControlledDasher& brain = Bot(Vector3(-10.f, 0.f, 0.f));
  Dasher& first = Spawn(false, Vector3(10.f, 0.f, 0.f), 3);
  Dasher& second = Spawn(false, Vector3(10.f, 0.f, 10.f), 3);
  brain.SetTarget(&first);
  Seconds(5.2f);
  ASSERT_TRUE(brain.HasTimeoutFor(&first));
  // About 4.8 s are left here. No frame runs before battle mode starts, so a frozen time-out must
  // still show this same value 20 s later.
  const float timeoutLeft = brain.TimeoutQueue().front().Timeout;
  brain.SetTarget(&second);
  brain.SetBattleMode(true);
  EXPECT_GE(brain.BattleAttackDuration(), 2.f);
  EXPECT_LE(brain.BattleAttackDuration(), 3.f);

  int switches = 0;
  bool attacking = true;
  Run(20.f, [&] {
    // A positive attack duration means attacking, anything else retreating. Battle mode opens with
    // an attack, hence the initial true.
    const bool now = brain.BattleAttackDuration() > 0.f;
    if (now != attacking) ++switches;
    attacking = now;
  });
  EXPECT_EQ(brain.Target, &second);
  // Unfrozen, the 5 s pursuit would have run out several times over by now.
  EXPECT_FLOAT_EQ(brain.PursuitDuration(), 5.f);
  ASSERT_EQ(brain.TimeoutQueue().size(), 1u);
  EXPECT_FLOAT_EQ(brain.TimeoutQueue().front().Timeout, timeoutLeft);
  // 20 s of phases of 2 to 3 s each: between 6 and 10 changes.
  EXPECT_GE(switches, 6);
  EXPECT_LE(switches, 10);
}

TEST_F(BrainTest, WanderingRunsOneToTwoSecondsOutOfEverySevenToEleven) {
  AIControlledDasher& brain = Bot(Vector3(0.f));
  std::vector<float> wanders, pauses;
  bool wandering = false;
  float since = Platform::Time::time();
  // A stretch is measured when the state flips. The one before the first wander is not recorded,
  // as it is only the bot's start and no real pause. A full cycle takes at most 2 + 9 = 11 s, so
  // 80 s hold at least seven.
  Run(80.f, [&] {
    const bool now = brain.WanderDuration() > 0.f;
    if (now == wandering) return;
    const float length = Platform::Time::time() - since;
    if (wandering)
      wanders.push_back(length);
    else if (!pauses.empty() || !wanders.empty())
      pauses.push_back(length);
    wandering = now;
    since = Platform::Time::time();
  });
  ASSERT_GE(wanders.size(), 6u);
  ASSERT_GE(pauses.size(), 6u);
  for (float w : wanders) {
    // Flips are noticed only at the end of a frame, so a length can be off by about one frame.
    EXPECT_GE(w, 1.f - 0.02f);
    EXPECT_LE(w, 2.f + 0.02f);
  }
  for (float p : pauses) {
    EXPECT_GE(p, 6.f - 0.02f);
    EXPECT_LE(p, 9.f + 0.02f);
  }
}

TEST_F(BrainTest, SettingsWithWanderingOffFreezeTheWanderValue) {
  AIControlledDasher& brain = Bot(Vector3(0.f));
  Frames(3);  // a fresh brain starts wandering at once
  ASSERT_GT(brain.WanderDuration(), 0.f);
  AI::AISettingsBlock off;
  off.WanderingEnabled = false;
  brain.ApplySettings(off);
  // Read after the settings are applied, so only later changes count. A wander lasts 2 s at most,
  // so a running countdown would have ended within the 10 s.
  const float frozen = brain.WanderDuration();
  Seconds(10.f);
  EXPECT_FLOAT_EQ(brain.WanderDuration(), frozen);

  AI::AISettingsBlock fast{true, 0.5f, 0.5f, 1.f, 1.f};
  brain.ApplySettings(fast);
  EXPECT_FLOAT_EQ(brain._minMaxWanderDuration.Min(), 0.5f);
  EXPECT_FLOAT_EQ(brain._minMaxWanderTimeout.Max(), 1.f);
}

TEST_F(BrainTest, AConsumedTargetIsDroppedOnTheFrameOfItsRemoval) {
  AIControlledDasher& brain = Bot(Vector3(-10.f, 0.f, 0.f));
  Dasher& prey = Spawn(false, Vector3(10.f, 0.f, 0.f), 3);
  brain.SetTarget(&prey);
  // Starts as the prey, not null, so the test also fails if the removal signal never arrives.
  Data::Contracts::ITargetable* heldAtRemoval = &prey;
  Data::Hub::TargetRemoved.Subscribe([&](Data::Contracts::ITargetable* t) {
    if (t == &prey) heldAtRemoval = brain.Target;
  });
  prey.Consume();
  EXPECT_EQ(heldAtRemoval, nullptr);
  EXPECT_FALSE(brain.HasTarget());
}

TEST_F(BrainTest, ChangingTargetsTellsThePreviousOne) {
  AIControlledDasher& brain = Bot(Vector3(-10.f, 0.f, 0.f));
  Dasher& first = Spawn(false, Vector3(10.f, 0.f, 0.f), 3);
  Dasher& second = Spawn(false, Vector3(10.f, 0.f, 10.f), 3);
  brain.SetTarget(&first);
  // Setting the same target again must not count the bot as a second pursuer.
  brain.SetTarget(&first);
  EXPECT_EQ(first.CurrentDasherPursuers(), 1);
  brain.SetTarget(&second);
  EXPECT_EQ(first.CurrentDasherPursuers(), 0);
  EXPECT_EQ(second.CurrentDasherPursuers(), 1);
  brain.RemoveTarget();
  EXPECT_EQ(second.CurrentDasherPursuers(), 0);
}

TEST_F(BrainTest, RecommissioningForgetsTimeOutsBattleAndTarget) {
  Dasher& self = Spawn(false, Vector3(-10.f, 0.f, 0.f), 5);
  self.EnableControl();
  AIControlledDasher& brain = BrainOf(self);
  Dasher& prey = Spawn(false, Vector3(10.f, 0.f, 0.f), 3);
  brain.SetTarget(&prey);
  Seconds(5.2f);
  brain.ForcePursuit(&prey);
  brain.SetBattleMode(true);
  // By now a time-out with seconds left, a forced pursuit and battle mode are in place, so the
  // checks below can pass only through the reset.
  self.Commission();
  EXPECT_FALSE(brain.HasTarget());
  EXPECT_FALSE(brain.IsForcePursuit);
  EXPECT_FALSE(brain.BattleMode());
  EXPECT_FALSE(brain.HasTimeoutFor(&prey));
}

TEST_F(BrainTest, TurnsWithinADegreeKeepTheDashersDirection) {
  AIControlledDasher& brain = Bot(Vector3(0.f));
  Dasher& d = *brain.Dasher();
  // The height is dropped and the rest normalised: (4, 2, 0) becomes (1, 0, 0).
  brain.SetMovementDirection(Vector3(4.f, 2.f, 0.f));
  EXPECT_EQ(d.MovementDirection(), Vector3(1.f, 0.f, 0.f));
  const struct {
    float z;
    bool turns;
  } cases[] = {{0.01f, false} /* 0.6 degrees */, {0.016f, false} /* 0.9 */, {0.02f, true} /* 1.1 */, {-0.05f, true}};
  for (const auto& c : cases) {
    // Set on the dasher itself, past the brain's one-degree filter, so that a turn taken in one
    // case does not carry into the next.
    d.SetMovementDirection(Vector3(1.f, 0.f, 0.f));
    brain.SetMovementDirection(Vector3(1.f, 0.f, c.z));
    EXPECT_EQ(d.MovementDirection().z != 0.f, c.turns) << c.z;
  }
}

// Steering on the nav test arena's graph (open ground south of its wall).
class BrainPathTest : public BrainTest {
 protected:
  BrainPathTest() { Platform::PathFinder::AddGraphs(NavTest::TestArenaBytes()); }
};

TEST_F(BrainPathTest, TheSameDestinationRightAfterArrivalIsIgnoredForOneSecond) {
  AIControlledDasher& brain = Bot(Vector3(-10.f, 0.f, -16.f));
  const Vector3 goal(-4.f, 0.f, -16.f);
  brain.SetDestination(goal);
  EXPECT_TRUE(brain.Dasher()->IsMovementStarted());
  // A last reached time of 0 means no arrival yet. The cap of 600 frames turns a bot that never
  // arrives into a failed assertion instead of an endless loop.
  for (int i = 0; i < 600 && brain.LastReachedTime() == 0.f; ++i) Frames(1);
  ASSERT_GT(brain.LastReachedTime(), 0.f) << "the bot never reached its destination";
  EXPECT_LT(glm::distance(brain.Position(), goal), 2.f);

  const float reached = brain.LastReachedTime();
  brain.SetDestination(goal);
  const Vector3 heading = brain.Dasher()->MovementDirection();
  bool requested = false;
  // Counted from the arrival and stopped just short of the 1 s delay. A request is pending only
  // briefly, so it is looked for after each frame and remembered.
  while (Platform::Time::time() - reached < 0.95f) {
    Frames(1);
    requested = requested || Platform::PathFinder::PendingCount() > 0;
  }
  EXPECT_FALSE(requested) << "a path to the point just reached was asked for within the delay";
  EXPECT_EQ(brain.Dasher()->MovementDirection(), heading);

  // Another destination is taken at once.
  brain.SetDestination(Vector3(-10.f, 0.f, -10.f));
  Frames(1);
  EXPECT_GT(Platform::PathFinder::PendingCount(), 0);
}

TEST_F(BrainPathTest, ForcedRepathHeadsForTheTargetAtOnce) {
  AIControlledDasher& brain = Bot(Vector3(-10.f, 0.f, -16.f));
  brain.ForceReapth();
  EXPECT_EQ(Platform::PathFinder::PendingCount(), 0) << "without a target nothing is asked";
  Dasher& prey = Spawn(false, Vector3(8.f, 0.f, -14.f), 2);
  brain.SetTarget(&prey);
  brain.ForceReapth();
  // No frame has run since the prey was spawned and targeted, so the two positions must match
  // exactly.
  EXPECT_EQ(brain.MoveDestination(), prey.Position());
  EXPECT_EQ(Platform::PathFinder::PendingCount(), 1) << "asked in the same frame, not at the next repath";
}

TEST_F(BrainPathTest, ThePathIsFollowedAndRequestedAtTheRepathRate) {
  AIControlledDasher& brain = Bot(Vector3(-10.f, 0.f, -16.f));
  brain.SetDestination(Vector3(10.f, 0.f, -16.f));
  int requests = 0;
  const float start = Platform::Time::time();
  // A request is answered in the next frame, so it is seen pending once and counted once. 1 / 0.15
  // is about 6.7, and the bounds leave some room for frame rounding.
  Run(1.f, [&] {
    if (Platform::PathFinder::PendingCount() > 0) ++requests;
  });
  // One request every 0.15 s, each answered in the next frame.
  EXPECT_GE(requests, 5);
  EXPECT_LE(requests, 7);
  EXPECT_FALSE(brain.PathPoints().empty());
  const Vector3 dir = brain.Dasher()->MovementDirection();
  // For a unit direction, this allows about 26 degrees either side of east.
  EXPECT_GT(dir.x, 0.9f) << "steers east along the path";
  (void)start;
}

}  // namespace
