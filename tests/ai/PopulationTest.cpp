#include <gtest/gtest.h>

#include <string>

#include "ai/AIControlledDasher.h"
#include "ai/AISuicideSystem.h"
#include "ai/BotsAISettings.h"
#include "ai/BotsCountSettings.h"
#include "closed_space/Layers.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "levels/Masks.h"
#include "platform/core/Time.h"
#include "platform/log/LogCapture.h"
#include "support/DasherWorld.h"
#include "support/PrivateFolder.h"

using AI::AIControlledDasher;
using Dashers::Dasher;
using Platform::Vector3;

namespace {

std::string WriteTemp(const char* name, const std::string& text) { return TestSupport::WritePrivateFile(name, text); }

TEST(BotsCountSettingsTest, TheStartCycleThenTheInfiniteCycleOverAndOver) {
  AI::BotsCountSettings s;
  s._startCycle = {3, 4, 5};
  s._infiniteCycle = {6, 7};
  const int expected[] = {3, 4, 5, 6, 7, 6, 7};
  // Levels count from 0. Level 5 lies two past the three start entries, and two steps through a
  // cycle of two lead back to 6. A negative level gets the first start count.
  for (int level = 0; level < 7; ++level) EXPECT_EQ(s.GetBotsCountOfLevel(level), expected[level]) << level;
  EXPECT_EQ(s.GetBotsCountOfLevel(-1), 3);
  s._infiniteCycle.clear();
  EXPECT_EQ(s.GetBotsCountOfLevel(9), 5) << "an empty infinite cycle carries the last start count on";
}

TEST(BotsCountSettingsTest, ShippedAndDamagedFiles) {
  const auto shipped = AI::BotsCountSettings::Load(DASHERS_SOURCE_DIR "/assets/ai/bots_count.json");
  ASSERT_GE(shipped._startCycle.size(), 2u);
  EXPECT_GE(shipped.GetBotsCountOfLevel(0), 1);
  // The first levels are the gentle ones: their bots come a few more at a
  // time, never fewer than on the level before, up to the endless cycle.
  const int first = shipped.GetBotsCountOfLevel(0);
  for (int level = 1; level < static_cast<int>(shipped._startCycle.size()); ++level)
    EXPECT_GE(shipped.GetBotsCountOfLevel(level), shipped.GetBotsCountOfLevel(level - 1)) << "level index " << level;
  for (int count : shipped._infiniteCycle) EXPECT_GT(count, first);

  Platform::LogCapture log;
  const auto damaged =
      AI::BotsCountSettings::Load(WriteTemp("bots_count_bad.json", R"({"startCycle": [], "infiniteCycle": [6, "x"]})"));
  EXPECT_EQ(damaged._startCycle, std::vector<int>{6});
  EXPECT_EQ(damaged._infiniteCycle, std::vector<int>{6});
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "BotsCountSettings:: bots_count_bad.json"), 2);
  const auto missing = AI::BotsCountSettings::Load("/nonexistent/bots_count.json");
  EXPECT_EQ(missing.GetBotsCountOfLevel(3), 6);
}

TEST(BotsAISettingsTest, TheLastEntryStartingAtOrBeforeTheLevel) {
  AI::BotsAISettings s;
  EXPECT_EQ(s.GetSettingsForLevel(1), nullptr);
  for (int start : {1, 5, 10}) {
    AI::SettingsFromLevels e;
    e.StartFromLevel = start;
    // Each block carries its own start level as a value, so the result shows which entry was
    // chosen: level 12 gives 10, the last start not above it.
    e.Settings.MinWanderDutation = static_cast<float>(start);
    s._settingsFromLevels.push_back(e);
  }
  const struct {
    int level;
    float expected;
  } cases[] = {{4, 1.f}, {5, 5.f}, {12, 10.f}, {1, 1.f}, {0, 10.f} /* none qualifies: the last */};
  for (const auto& c : cases) {
    const AI::AISettingsBlock* b = s.GetSettingsForLevel(c.level);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->MinWanderDutation, c.expected) << c.level;
  }
}

TEST(BotsAISettingsTest, ShippedAndDamagedFiles) {
  const auto shipped = AI::BotsAISettings::Load(DASHERS_SOURCE_DIR "/assets/ai/bots_ai.json");
  ASSERT_EQ(shipped._settingsFromLevels.size(), 3u);
  EXPECT_FALSE(shipped.GetSettingsForLevel(20)->WanderingEnabled);

  Platform::LogCapture log;
  const auto damaged = AI::BotsAISettings::Load(WriteTemp("bots_ai_bad.json", R"({"settingsFromLevels": [
    {"startFromLevel": 1, "wanderingEnabled": true, "minWanderDutation": 1, "maxWanderDuration": 2,
     "minWanderTimeout": 6, "maxWanderTimeout": 9},
    {"startFromLevel": 3, "wanderingEnabled": "yes", "minWanderDutation": 1, "maxWanderDuration": 2,
     "minWanderTimeout": 6, "maxWanderTimeout": 9},
    {"startFromLevel": 5, "wanderingEnabled": true, "minWanderDutation": 3, "maxWanderDuration": 2,
     "minWanderTimeout": 6, "maxWanderTimeout": 9}]})"));
  // Only the first entry survives. The second has text where a boolean belongs, and the third has
  // a minimum of 3 above its maximum of 2.
  EXPECT_EQ(damaged._settingsFromLevels.size(), 1u);
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "BotsAISettings:: bots_ai_bad.json"), 2);
  EXPECT_TRUE(AI::BotsAISettings::Load(WriteTemp("bots_ai_text.json", "not json"))._settingsFromLevels.empty());
}

// The level curves: straight between keys, held beyond them, clamped to
// values that keep the bots playing; a damaged curve is logged and left out.
TEST(BotsAISettingsTest, LevelCurvesAreReadStraightBetweenTheirKeysAndClamped) {
  Platform::LogCapture log;
  const std::string entry = R"("settingsFromLevels": [{"startFromLevel": 1, "wanderingEnabled": true,
    "minWanderDutation": 1, "maxWanderDuration": 2, "minWanderTimeout": 6, "maxWanderTimeout": 9}])";
  const auto curves = AI::BotsAISettings::Load(
      WriteTemp("bots_ai_curves.json",
                "{" + entry + R"(, "botSpeed": [[2, 0.6], [6, 1.0], [8, 3]], "botAimLead": [[3, -1], [5, 0.5]]})"));
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "BotsAISettings::"), 0);
  const struct {
    int level;
    float speed, lead;
  } cases[] = {{1, 0.6f, 0.f}, {2, 0.6f, 0.f}, {3, 0.7f, 0.f}, {4, 0.8f, 0.f}, {5, 0.9f, 0.5f},
               {6, 1.f, 0.5f}, {7, 2.f, 0.5f}, {8, 2.f, 0.5f}, {40, 2.f, 0.5f}};
  for (const auto& c : cases) {
    AI::AISettingsBlock b;
    ASSERT_TRUE(curves.SettingsForLevel(c.level, b));
    EXPECT_FLOAT_EQ(b.SpeedScale, c.speed) << "level " << c.level;
    EXPECT_FLOAT_EQ(b.AimLead, c.lead) << "level " << c.level;
    EXPECT_FLOAT_EQ(b.MaxWanderTimeout, 9.f);
  }

  for (const char* bad : {R"("botSpeed": [[5, 0.6], [2, 1.0]])", R"("botSpeed": [[1, "fast"]])", R"("botSpeed": [])",
                          R"("botSpeed": 0.5)"}) {
    Platform::LogCapture badLog;
    const auto damaged = AI::BotsAISettings::Load(WriteTemp("bots_ai_bad_curve.json", "{" + entry + ", " + bad + "}"));
    EXPECT_EQ(badLog.Count(Platform::LogLevel::Warning, "BotsAISettings:: bots_ai_bad_curve.json: botSpeed"), 1) << bad;
    AI::AISettingsBlock b;
    ASSERT_TRUE(damaged.SettingsForLevel(1, b)) << bad;
    EXPECT_FLOAT_EQ(b.SpeedScale, 1.f) << bad << ": left out, the bots run as dashers do";
  }
}

// The shipped curves make the first levels the gentle ones: the bots run
// slower there, and neither they nor their throws ever get gentler as the
// levels rise; from some level on they play as any dasher does.
TEST(BotsAISettingsTest, TheShippedCurvesRiseWithTheLevel) {
  const auto shipped = AI::BotsAISettings::Load(DASHERS_SOURCE_DIR "/assets/ai/bots_ai.json");
  AI::AISettingsBlock previous;
  ASSERT_TRUE(shipped.SettingsForLevel(1, previous));
  const AI::AISettingsBlock first = previous;
  EXPECT_LT(first.SpeedScale, 1.f);
  EXPECT_LE(first.AimLead, 1.f);
  for (int level = 2; level <= 30; ++level) {
    AI::AISettingsBlock b;
    ASSERT_TRUE(shipped.SettingsForLevel(level, b));
    EXPECT_GE(b.SpeedScale, previous.SpeedScale) << "level " << level;
    EXPECT_GE(b.AimLead, previous.AimLead) << "level " << level;
    previous = b;
  }
  EXPECT_FLOAT_EQ(previous.SpeedScale, 1.f);
  EXPECT_FLOAT_EQ(previous.AimLead, 1.f);
}

class SuicideTest : public TestSupport::DasherWorld {
 protected:
  SuicideTest() : system(Make("Population").AddComponent<AI::AISuicideSystem>()) {}
  Dasher& Bot(int mass, float x) {
    Dasher& d = Spawn(false, Vector3(x, 0.f, 0.f), mass);
    Data::Hub::DasherSpawned.Fire(&d);
    d.EnableControl();
    return d;
  }
  static AIControlledDasher& BrainOf(Dasher& d) { return *dynamic_cast<AIControlledDasher*>(d._ai); }
  // Starts the match; the seconds until `light` is sent off (-1: not within 10 s).
  float StartAndWaitForASendOff(Dasher& light) {
    Data::Hub::GameStarted.Fire();
    const float start = Platform::Time::time();
    while (Platform::Time::time() - start < 10.f) {
      Frames(1);
      if (BrainOf(light).HasTarget()) return Platform::Time::time() - start;
    }
    return -1.f;
  }
  AI::AISuicideSystem& system;
};

TEST_F(SuicideTest, TheLightestBotIsSentIntoTheHeaviestFiveToEightSecondsIn) {
  Dasher& light = Bot(4, -10.f);
  Dasher& middle = Bot(9, 0.f);
  Dasher& heavy = Bot(20, 10.f);
  Dasher& player = Spawn(true, Vector3(0.f, 0.f, 10.f), 2);
  Data::Hub::DasherSpawned.Fire(&player);
  EXPECT_EQ(system.Bots().size(), 3u) << "the player is not a bot";

  const float sentAt = StartAndWaitForASendOff(light);
  EXPECT_GE(sentAt, 5.f);
  EXPECT_LE(sentAt, 8.05f);
  EXPECT_EQ(BrainOf(light).Target, &heavy);
  EXPECT_TRUE(BrainOf(light).IsForcePursuit);
  EXPECT_TRUE(BrainOf(light).ForcePursuitMayBeGivenUp) << "early on it may think better of it";
  EXPECT_EQ(BrainOf(heavy).Target, &light);
  EXPECT_FALSE(BrainOf(heavy).IsForcePursuit);
  EXPECT_FALSE(BrainOf(middle).HasTarget());
}

// What starts anew with each match is seen in the second one: a send-off
// time kept from the first match would send the lightest bot at once.
TEST_F(SuicideTest, EachMatchWaitsItsOwnStartDelayAfterACleanup) {
  for (int match = 1; match <= 2; ++match) {
    SCOPED_TRACE("match " + std::to_string(match));
    Dasher& light = Bot(4, -10.f);
    Dasher& middle = Bot(9, 0.f);
    Dasher& heavy = Bot(20, 10.f);
    const float sentAt = StartAndWaitForASendOff(light);
    EXPECT_GE(sentAt, 5.f);
    EXPECT_LE(sentAt, 8.05f);
    EXPECT_EQ(BrainOf(light).Target, &heavy);
    // The level is torn down and the lobby stands a while before the next start.
    Data::Hub::Cleanup.Fire();
    for (Dasher* d : {&light, &middle, &heavy}) d->Decommission();
    Seconds(30.f);
  }
}

// After the first, a send-off every five to eight seconds: each is seen on
// the lightest bot, whose pursuit is taken back between them.
TEST_F(SuicideTest, SendOffsFollowFiveToEightSecondsApart) {
  Dasher& light = Bot(4, -30.f);
  Bot(6, -10.f);
  Bot(9, 10.f);
  Bot(20, 30.f);
  ASSERT_GT(StartAndWaitForASendOff(light), 0.f);
  for (int gap = 1; gap <= 2; ++gap) {
    SCOPED_TRACE("gap " + std::to_string(gap));
    BrainOf(light).RemoveTarget();
    const float start = Platform::Time::time();
    float next = -1.f;
    while (next < 0.f && Platform::Time::time() - start < 10.f) {
      Frames(1);
      if (BrainOf(light).IsForcePursuit) next = Platform::Time::time() - start;
    }
    EXPECT_GE(next, 5.f);
    EXPECT_LE(next, 8.05f);
  }
}

// A bot sent off runs at the heavy one until it sees the jaws close (8
// units off its body): then it drops the forced run and flees, so its end, if
// it comes, is a hunt. Farther off, the run goes on; a late send-off runs on
// however near it is.
TEST_F(SuicideTest, ABotSentOffGivesTheRunUpWhenItSeesItIsAboutToBeEaten) {
  struct Case {
    float gap;
    bool mayBeGivenUp;
    bool keepsRunning;
  } cases[] = {{16.f, true, true}, {7.5f, true, false}, {7.5f, false, true}};
  MaskUtil::Masks::DasherOnly = ClosedSpace::Layers::DasherOnly;  // what the bots' eyes look for
  for (const Case& c : cases) {
    SCOPED_TRACE("gap " + std::to_string(c.gap) + (c.mayBeGivenUp ? "" : ", late"));
    Dasher& light = Bot(4, -c.gap);
    Dasher& heavy = Bot(20, 0.f);
    heavy.DisableControl();  // it stands for the test
    heavy.StopMovement();
    // Building the towers ran frames; the light one has wandered off meanwhile.
    heavy.Transform().SetPosition(Vector3(0.f));
    light.Transform().SetPosition(Vector3(-c.gap, 0.f, 0.f));
    Frames(1);
    BrainOf(light).ForcePursuit(&heavy, c.mayBeGivenUp);
    Seconds(0.3f);
    EXPECT_EQ(BrainOf(light).IsForcePursuit, c.keepsRunning);
    if (!c.keepsRunning) {
      EXPECT_LT(BrainOf(light).MoveDestination().x, light.Position().x) << "away from the heavy bot, east of it";
    } else {
      EXPECT_GT(BrainOf(light).MoveDestination().x, light.Position().x) << "on towards the heavy bot";
    }
    light.Decommission();
    heavy.Decommission();
    Frames(1);
  }
}

// Late in a match the control reaches further: the last two bots, left alone
// before (two are too few), are paired at once, and the one sent off may not
// give up. The late part counts from each match's own start: in a second
// match after a long lobby it comes as late again.
TEST_F(SuicideTest, LateInAMatchTheLastTwoBotsArePairedForGood) {
  system._reachFurtherAfter = 20.f;
  for (int match = 1; match <= 2; ++match) {
    SCOPED_TRACE("match " + std::to_string(match));
    Dasher& light = Bot(4, -20.f);
    Dasher& heavy = Bot(20, 20.f);
    Data::Hub::GameStarted.Fire();
    heavy.DisableControl();  // it stands: no hunt of its own decides the pair
    heavy.StopMovement();
    const float start = Platform::Time::time();
    float sentAt = -1.f;
    while (sentAt < 0.f && Platform::Time::time() - start < 21.f) {
      Frames(1);
      if (BrainOf(light).IsForcePursuit) sentAt = Platform::Time::time() - start;
      if (Platform::Time::time() - start < 19.9f) {
        EXPECT_FALSE(system.ReachesFurther());
      }
    }
    EXPECT_GE(sentAt, 20.f) << "two bots wait for the late part";
    EXPECT_LE(sentAt, 20.05f) << "and are paired as it begins";
    EXPECT_TRUE(system.ReachesFurther());
    EXPECT_EQ(BrainOf(light).Target, &heavy);
    EXPECT_FALSE(BrainOf(light).ForcePursuitMayBeGivenUp);
    EXPECT_EQ(BrainOf(heavy).Target, &light);
    Data::Hub::Cleanup.Fire();
    for (Dasher* d : {&light, &heavy}) d->Decommission();
    Seconds(40.f);
  }
}

// Late, the lightest bot is sent into the player whenever the player can eat
// it (not when it only equals it), and no bot is set on it then; before the
// late part the player is never a send-off's target.
TEST_F(SuicideTest, LateTheLightestBotIsSentIntoAPlayerWhoCanEatIt) {
  struct Case {
    float reachFurtherAfter;  // below 0: never
    int playerMass;
    bool intoThePlayer;
  } cases[] = {{0.f, 5, true}, {0.f, 4, false}, {-1.f, 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("player " + std::to_string(c.playerMass) + (c.reachFurtherAfter < 0.f ? ", early" : ", late"));
    system._reachFurtherAfter = c.reachFurtherAfter;
    Dasher& light = Bot(4, -20.f);
    Dasher& middle = Bot(9, 0.f);
    Dasher& heavy = Bot(20, 20.f);
    Dasher& player = Spawn(true, Vector3(0.f, 0.f, 200.f), c.playerMass);  // out of everyone's way
    Data::Hub::DasherSpawned.Fire(&player);
    ASSERT_GT(StartAndWaitForASendOff(light), 0.f);
    ASSERT_TRUE(player.CanBeConsumed());
    EXPECT_TRUE(BrainOf(light).IsForcePursuit);
    if (c.intoThePlayer) {
      EXPECT_EQ(BrainOf(light).Target, &player);
      EXPECT_FALSE(BrainOf(heavy).HasTarget()) << "no bot is set on it";
    } else {
      EXPECT_EQ(BrainOf(light).Target, &heavy);
      EXPECT_EQ(BrainOf(heavy).Target, &light);
    }
    Data::Hub::Cleanup.Fire();
    for (Dasher* d : {&light, &middle, &heavy, &player}) d->Decommission();
    Frames(1);
  }
}

// Late, a bot sent off again without having moved since its last send-off is
// wedged where nobody reaches it: it is taken out so the match can end. One
// that moved, however little beyond standing, is sent off again.
TEST_F(SuicideTest, LateABotSentOffTwiceWithoutMovingIsTakenOut) {
  system._reachFurtherAfter = 0.f;
  for (const float moved : {0.f, 1.f}) {
    SCOPED_TRACE("moved " + std::to_string(moved));
    Dasher& light = Bot(4, -20.f);
    Dasher& heavy = Bot(20, 20.f);
    Data::Hub::GameStarted.Fire();
    for (Dasher* d : {&light, &heavy}) {
      d->DisableControl();
      d->StopMovement();
    }
    Seconds(8.1f);
    ASSERT_TRUE(BrainOf(light).IsForcePursuit) << "the first send-off";
    BrainOf(light).RemoveTarget();
    light.Transform().SetPosition(light.Position() + Vector3(moved, 0.f, 0.f));
    Seconds(8.1f);
    EXPECT_EQ(light.CanBeConsumed(), moved > 0.f);
    EXPECT_EQ(system.Bots().size(), moved > 0.f ? 2u : 1u);
    if (moved > 0.f) {
      EXPECT_TRUE(BrainOf(light).IsForcePursuit) << "sent off again";
    }
    Data::Hub::Cleanup.Fire();
    for (Dasher* d : {&light, &heavy})
      if (d->IsCommissioned()) d->Decommission();
    Frames(1);
  }
}

// Late, bots all at the mass limit (where the one running into the other eats
// it) are not left to stall: the first is sent into another for good. Below
// the limit equals stay unpaired.
TEST_F(SuicideTest, LateEqualsAtTheMassLimitAreSentIntoEachOther) {
  system._reachFurtherAfter = 0.f;
  for (const int mass : {10, 9}) {
    SCOPED_TRACE("mass " + std::to_string(mass));
    Dasher& first = Bot(mass, -20.f);
    Dasher& second = Bot(mass, 20.f);
    for (Dasher* d : {&first, &second}) d->_massLimit = 10;
    Data::Hub::GameStarted.Fire();
    for (Dasher* d : {&first, &second}) {
      d->DisableControl();  // they stand: nobody eats anybody while the test looks
      d->StopMovement();
    }
    Seconds(8.1f);
    EXPECT_EQ(BrainOf(first).IsForcePursuit, mass == 10);
    if (mass == 10) {
      EXPECT_EQ(BrainOf(first).Target, &second);
      EXPECT_FALSE(BrainOf(first).ForcePursuitMayBeGivenUp);
    }
    EXPECT_FALSE(BrainOf(second).IsForcePursuit);
    Data::Hub::Cleanup.Fire();
    first.Decommission();
    second.Decommission();
    Frames(1);
  }
}

TEST_F(SuicideTest, EqualMassesOrTooFewBotsSendNobody) {
  Dasher& a = Bot(10, -10.f);
  Dasher& b = Bot(10, 0.f);
  Dasher& c = Bot(10, 10.f);
  Data::Hub::GameStarted.Fire();
  Seconds(20.f);
  for (Dasher* d : {&a, &b, &c}) EXPECT_FALSE(BrainOf(*d).HasTarget());
  EXPECT_TRUE(system.IsRunning());

  c.Consume();
  EXPECT_EQ(system.Bots().size(), 2u);
  b.SetScoreValue(30);
  Seconds(10.f);
  EXPECT_FALSE(BrainOf(a).HasTarget()) << "two bots before the late part";
  EXPECT_TRUE(system.IsRunning()) << "it waits for the late part";
  system._reachFurtherAfter = -1.f;
  Frames(1);
  EXPECT_FALSE(system.IsRunning()) << "two bots left and no late part: the control stops";
  Data::Hub::Cleanup.Fire();
  EXPECT_TRUE(system.Bots().empty());
}

}  // namespace
