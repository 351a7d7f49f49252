/*
 * Fires hub signals at a dasher spawner and checks where dashers land, with what mass and with
 * which AI values. A test first gives the spawner ground, either with Area or by loading a level,
 * since a request without an area is dropped. Request builds the data, Ask fires it and finds the
 * result in the fixture's Spawned list. Teardown ends a level and clears both the areas and the
 * spawned list, so looped cases call it before starting the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/AIControlledDasher.h"
#include "ai/BotsAISettings.h"
#include "closed_space/Layers.h"
#include "content/DasherTemplates.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "levels/IntRandomizationPreset.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "profile/PlayerProfile.h"
#include "spawners/DasherSpawner.h"
#include "support/MatchWorld.h"

namespace {

using Data::Gameplay::SpawnRequestData;
using Data::Hub;
using Platform::Bounds;
using Platform::Vector3;

class DasherSpawnerTest : public TestSupport::MatchWorld {
 protected:
  // The defaults ask for a bot with neither extra mass, override nor preset, so a test names only
  // what it varies. The player flag does no more than pick the template.
  SpawnRequestData Request(int extra = 0, int override = 0, const Levels::IntRandomizationPreset* preset = nullptr,
                           bool player = false) {
    SpawnRequestData r;
    r.Id = 1000 + ++_requests;  // no match record: the matchmaker ignores these
    r.Template = Platform::TemplateLibrary::Find(player ? Content::DasherTemplateNames::PlayerDasher
                                                        : Content::DasherTemplateNames::BotDasher);
    r.Name = "Req";
    r.Skin = &skin;
    r.MassRndPreset = preset;
    r.ExtraScoreSize = extra;
    r.OverrideScore = override;
    return r;
  }
  // Works because the spawner answers before Fire returns: a longer Spawned list means the newest
  // entry belongs to this request, an unchanged one means the request was dropped and gives
  // nullptr.
  Dashers::Dasher* Ask(const SpawnRequestData& r) {
    const std::size_t before = Spawned().size();
    Hub::RequestDasherToSpawn.Fire(r);
    return Spawned().size() > before ? Spawned().back() : nullptr;
  }
  void Area(const Vector3& center, const Vector3& size) { Hub::DasherSpawnBoundsAdded.Fire(Bounds(center, size)); }
  // The size is the full edge of a cube, so size 3 at the origin reaches 1.5 to each side.
  void Obstacle(const Vector3& center, float size) {
    auto& go = Make("Obstacle");
    go.SetLayer(ClosedSpace::Layers::Obstacle);
    go.transform().SetPosition(center);
    go.AddComponent<Platform::BoxCollider>().SetSize(Vector3(size));
  }
  int _requests = 0;
};

TEST_F(DasherSpawnerTest, DashersKeepTheOverlapDistanceFromEachOtherAndFromObstacles) {
  Area(Vector3(0.f), Vector3(8.f, 1.f, 8.f));
  Obstacle(Vector3(0.f), 2.f);  // covers -1..1 on each axis
  int spawned = 0, dropped = 0;
  // The conditional yields one of the two counters itself, not a copy, so the increment lands on
  // the right one.
  for (int i = 0; i < 40; ++i) (Ask(Request()) ? spawned : dropped)++;
  EXPECT_GT(spawned, 3);
  EXPECT_GT(dropped, 0);  // the small area fills up and requests are dropped
  const auto& all = Spawned();
  for (std::size_t a = 0; a < all.size(); ++a) {
    const Vector3 p = all[a]->Position();
    // Clamping gives the point of the cube closest to the dasher: (3, 0, 0) becomes (1, 0, 0), a
    // distance of 2. A dasher inside the cube clamps to itself, gets distance 0 and fails the
    // check.
    const Vector3 nearestOnBox = glm::clamp(p, Vector3(-1.f), Vector3(1.f));
    EXPECT_GE(glm::distance(p, nearestOnBox), 1.f) << "dasher " << a << " at the obstacle";
    for (std::size_t b = a + 1; b < all.size(); ++b)
      EXPECT_GE(glm::distance(p, all[b]->Position()), 1.f) << "dashers " << a << " and " << b;
  }
}

TEST_F(DasherSpawnerTest, ALiveDasherBlocksItsPointEvenWithItsCollidersOff) {
  // The farthest two ground points in this area are about 0.71 apart (0.5 times the root of 2),
  // below the clearance of 1, so one dasher blocks it whole.
  Area(Vector3(5.f, 0.f, 5.f), Vector3(0.5f, 1.f, 0.5f));
  Dashers::Dasher* first = Ask(Request());
  ASSERT_NE(first, nullptr);
  first->DisableCollision();  // the physics test no longer sees it
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Ask(Request()), nullptr) << "request " << i;
  EXPECT_EQ(Spawned().size(), 1u);
}

TEST_F(DasherSpawnerTest, ARequestWithNoFreePointIsDroppedSilently) {
  Area(Vector3(0.f), Vector3(1.f, 1.f, 1.f));
  // The obstacle spans -1.5..1.5 and the area only -0.5..0.5, so no point of the area is free.
  Obstacle(Vector3(0.f), 3.f);
  int spawnedSignals = 0;
  // Counting the signal as well as the list catches a dasher that is announced but then not kept.
  auto s = Hub::DasherSpawned.Subscribe([&](Dashers::Dasher*) { ++spawnedSignals; });
  EXPECT_EQ(Ask(Request()), nullptr);
  EXPECT_EQ(spawnedSignals, 0);
  EXPECT_TRUE(spawner->SpawnedEntities.empty());
}

TEST_F(DasherSpawnerTest, StartingMassFollowsOverridePresetAndExtra) {
  Area(Vector3(0.f), Vector3(40.f, 1.f, 40.f));
  // With the upper bound excluded, 5..6 can only roll 5, which makes the preset's result exact.
  // The level takes ownership and the plain pointer goes into the requests.
  const auto* preset = level.AddPreset(std::make_unique<Levels::IntRandomizationPreset>("p", 5, 6));
  // An override wins over a preset, a preset over the template's mass of 1, and the extra is added
  // after that: 37 + 5 = 42.
  struct Case {
    const char* what;
    int extra, override;
    const Levels::IntRandomizationPreset* preset;
    bool player;
    int mass;
  } cases[] = {
      {"revived: the override replaces the preset", 0, 37, preset, true, 37},
      {"bigger start: the template's initial mass plus the extra", 5, 0, nullptr, true, 1 + 5},
      {"the extra comes on top of the override", 5, 37, nullptr, true, 42},
      {"a bot rolls its preset", 0, 0, preset, false, 5},
      {"no preset, no override: the template's mass", 0, 0, nullptr, false, 1},
  };
  for (const Case& c : cases) {
    Dashers::Dasher* d = Ask(Request(c.extra, c.override, c.preset, c.player));
    ASSERT_NE(d, nullptr) << c.what;
    EXPECT_EQ(d->Mass(), c.mass) << c.what;
    EXPECT_EQ(d->IsControlledByPlayer(), c.player) << c.what;
  }
}

TEST_F(DasherSpawnerTest, APresetRangeExcludesItsUpperBound) {
  // Wide enough that 60 dashers, which all stay in place, still leave free points; a dropped
  // request would stop the test.
  Area(Vector3(0.f), Vector3(200.f, 1.f, 200.f));
  const auto* preset = level.AddPreset(std::make_unique<Levels::IntRandomizationPreset>("ten-twenty", 10, 20));
  // Both start values lie outside 10..19, so the first dasher replaces both.
  int lowest = 1000, highest = 0;
  for (int i = 0; i < 60; ++i) {
    Dashers::Dasher* d = Ask(Request(0, 0, preset));
    ASSERT_NE(d, nullptr);
    lowest = std::min(lowest, d->Mass());
    highest = std::max(highest, d->Mass());
  }
  // The exact ends can be demanded only because there are many rolls: if the ten values are
  // equally likely, 60 rolls miss a given one with a chance of about 0.2%. Fewer rolls would make
  // this fail at random.
  EXPECT_EQ(lowest, 10);
  EXPECT_EQ(highest, 19);
}

TEST_F(DasherSpawnerTest, PointsLieOnTheGroundEvenInARaisedBox) {
  // The box spans heights 5..7 and never touches the ground, so a height of 0 shows that only its
  // x and z extent is used.
  Area(Vector3(3.f, 6.f, -4.f), Vector3(10.f, 2.f, 10.f));
  for (int i = 0; i < 5; ++i) {
    Dashers::Dasher* d = Ask(Request());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Position().y, 0.f);
    // The same box flattened to height 0: x from -2 to 8, z from -9 to 1.
    EXPECT_TRUE(Bounds(Vector3(3.f, 0.f, -4.f), Vector3(10.f, 0.f, 10.f)).Contains(d->Position()));
  }
}

TEST_F(DasherSpawnerTest, BotsGetTheAISettingsOfTheLevelNumber) {
  AI::BotsAISettings settings;
  auto block = [](int from, bool wander, float minDuration) {
    AI::SettingsFromLevels s;
    s.StartFromLevel = from;
    s.Settings.WanderingEnabled = wander;
    s.Settings.MinWanderDutation = minDuration;
    s.Settings.MaxWanderDuration = 20.f;
    s.Settings.MinWanderTimeout = 30.f;
    s.Settings.MaxWanderTimeout = 40.f;
    return s;
  };
  // A block holds from its first level until the next block begins: index 3 is level 4 and still
  // takes the first block, index 4 is level 5 and takes the second.
  settings._settingsFromLevels = {block(1, true, 11.f), block(5, false, 12.f)};
  spawner->_botsAISettings = &settings;
  struct Case {
    int visualLevelIndex;
    bool wander;
    float minDuration;
  } cases[] = {{3, true, 11.f}, {4, false, 12.f}};  // level numbers 4 and 5
  for (const Case& c : cases) {
    Profile::PlayerProfile::SetVisualLevelIndex(c.visualLevelIndex);
    // No area is announced by hand here, so the loaded level has to bring its own.
    LoadLevel();
    Dashers::Dasher* bot = Ask(Request());
    ASSERT_NE(bot, nullptr);
    auto* brain = dynamic_cast<AI::AIControlledDasher*>(bot->_ai);
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->_wanderingEnabled, c.wander) << "level index " << c.visualLevelIndex;
    EXPECT_EQ(brain->_minMaxWanderDuration.Min(), c.minDuration);
    EXPECT_EQ(brain->_minMaxWanderTimeout.Max(), 40.f);
    Teardown();
  }
}

TEST_F(DasherSpawnerTest, CleanupDecommissionsWhatWasSpawnedAndForgetsTheAreas) {
  Area(Vector3(0.f), Vector3(40.f, 1.f, 40.f));
  Dashers::Dasher* a = Ask(Request());
  Dashers::Dasher* b = Ask(Request());
  ASSERT_TRUE(a && b);
  a->Consume();  // removed during the level: skipped by its own guard
  int removed = 0;
  // Subscribed only after the first dasher was consumed, so the count covers the teardown alone: 1
  // for the second dasher, and 2 if the first were removed again.
  auto s = Hub::DasherRemoved.Subscribe([&](Dashers::Dasher*) { ++removed; });
  Teardown();
  EXPECT_EQ(removed, 1);
  EXPECT_FALSE(b->IsCommissioned());
  EXPECT_TRUE(spawner->SpawnedEntities.empty());
  EXPECT_TRUE(Spawned().empty());
  EXPECT_EQ(Ask(Request()), nullptr);  // no area until the next level announces one
}

}  // namespace

namespace {

// The player starts well clear of every bot when the areas have room, and
// at the usual clearance when they have not: it is never left out.
TEST_F(DasherSpawnerTest, ThePlayerStartsWellClearOfTheBotsWhenThereIsRoom) {
  // The same template that Request uses for a player, so the larger clearance applies to the
  // player's request and not to the bots'.
  spawner->_playerTemplate = Platform::TemplateLibrary::Find(Content::DasherTemplateNames::PlayerDasher);
  spawner->_playerClearance = 10.f;
  spawner->_maxSpawnAttempts = 60;
  // In the 40-unit area three bots block at most 3 x 314 = 942 of 1600 square units at a clearance
  // of 10, so there is room wherever they stand.
  struct Case {
    float areaSize;
    float nearestAtLeast;
  } cases[] = {{40.f, 10.f}, {7.f, 1.f}};
  for (const Case& c : cases) {
    for (int round = 0; round < 5; ++round) {
      Area(Vector3(0.f), Vector3(c.areaSize, 1.f, c.areaSize));
      std::vector<Dashers::Dasher*> bots;
      for (int i = 0; i < 3; ++i)
        if (Dashers::Dasher* bot = Ask(Request())) bots.push_back(bot);
      ASSERT_EQ(bots.size(), 3u) << c.areaSize;
      Dashers::Dasher* player = Ask(Request(0, 0, nullptr, true));
      ASSERT_NE(player, nullptr) << c.areaSize << ": the player always gets a place";
      float nearest = 1e9f;
      for (auto* bot : bots) nearest = std::min(nearest, glm::distance(bot->Position(), player->Position()));
      EXPECT_GE(nearest, c.nearestAtLeast) << c.areaSize << " round " << round;
      // The diagonal of a 7-unit square is about 9.9, so no two points in it can be 10 apart.
      if (c.areaSize < 10.f) {
        EXPECT_LT(nearest, 10.f) << "no room for 10 in a 7-unit area";
      }
      // Without this the areas would add up, and the 7-unit rounds would still have the 40-unit
      // area to use.
      Teardown();
    }
  }
}

}  // namespace

namespace {

// The level curves reach the bots they are meant for: a bot of a gentle
// level runs slower and throws less ahead, one of a later level as any
// dasher does; the player always runs at a dasher's speed, and a bot back
// from its pool takes its new level's values.
TEST_F(DasherSpawnerTest, BotsRunAndThrowAsTheirLevelsCurvesSay) {
  AI::BotsAISettings settings;
  // One block starting at level 1 covers the levels used here, which leaves the curves as the only
  // difference between them.
  AI::SettingsFromLevels all;
  all.StartFromLevel = 1;
  settings._settingsFromLevels = {all};
  // Values between keys are interpolated: level 6 is halfway from 1 to 11, giving speed 0.75 and
  // lead 0.5. Past the last key the curve keeps its end value, so level 30 gives 1.
  settings._botSpeed.keys = {{1.f, 0.5f}, {11.f, 1.f}};
  settings._botAimLead.keys = {{1.f, 0.f}, {11.f, 1.f}};
  spawner->_botsAISettings = &settings;
  // Level 1 comes again after level 30 so that a reused bot which kept its old scale of 1 would be
  // caught.
  struct Case {
    int levelNumber;
    float speed, lead;
  } cases[] = {{1, 0.5f, 0.f}, {6, 0.75f, 0.5f}, {11, 1.f, 1.f}, {30, 1.f, 1.f}, {1, 0.5f, 0.f}};
  for (const Case& c : cases) {
    Profile::PlayerProfile::SetVisualLevelIndex(c.levelNumber - 1);
    LoadLevel();
    Dashers::Dasher* bot = Ask(Request());
    ASSERT_NE(bot, nullptr);
    auto* brain = dynamic_cast<AI::AIControlledDasher*>(bot->_ai);
    ASSERT_NE(brain, nullptr);
    EXPECT_FLOAT_EQ(bot->SpeedScale(), c.speed) << "level " << c.levelNumber;
    EXPECT_FLOAT_EQ(brain->AimLead(), c.lead) << "level " << c.levelNumber;
    // The speed the bot would have at its mass with no scaling; the level's factor must multiply
    // this and not replace the mass curve.
    const float full = bot->_maxSpeed * bot->_massToSpeed.Evaluate(static_cast<float>(bot->Mass()));
    EXPECT_NEAR(bot->CurrentSpeed(), full * c.speed, 1e-4f);
    Dashers::Dasher* player = Ask(Request(0, 0, nullptr, true));
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->SpeedScale(), 1.f);
    Teardown();
  }
  // A level without settings: a bot back from its pool runs as a dasher does.
  spawner->_botsAISettings = nullptr;
  LoadLevel();
  Dashers::Dasher* bot = Ask(Request());
  ASSERT_NE(bot, nullptr);
  // The last bot before this ran at 0.5, so a scale left over from the pool would show here.
  EXPECT_FLOAT_EQ(bot->SpeedScale(), 1.f);
}

}  // namespace
