#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "spawners/DasherSpawner.h"
#include "support/MatchRun.h"

namespace {

// Eight bots of a match on a shipped level for two minutes of game time (the
// player stands idle where it spawned).
TEST(BotMatchTest, EightBotsEatEachOtherKeepMovingAndCrossTheEdges) {
  TestSupport::MatchRun run(DASHERS_BINARY_DIR "/artifacts/bot-match", 2024, 8, false);
  run.spawner()._maxSpawnAttempts = 50;  // room for all eight on the first level
  int removed = 0;
  auto removals = Data::Hub::DasherRemoved.Subscribe([&](Dashers::Dasher* d) { removed += d != run.Player(); });
  const float dt = 1.f / 60.f;
  run.SetMasses(1, 3, 12);
  std::vector<Dashers::Dasher*> bots = run.Bots();
  ASSERT_EQ(bots.size(), 8u);
  auto liveMass = [&] {
    int sum = 0;
    for (auto* b : bots)
      if (b->IsCommissioned()) sum += b->Mass();
    return sum;
  };
  const int startMass = liveMass();

  struct Track {
    Platform::Vector3 last{0.f};
    float stillSince = 0.f;
    float longestStill = 0.f;
    int wraps = 0;
  };
  std::map<int, Track> tracks;
  for (auto* b : bots) tracks[b->Id].last = b->Position();
  float maxLiveMass = static_cast<float>(startMass);
  const int frames = static_cast<int>(120.f / dt);
  for (int f = 1; f <= frames; ++f) {
    run.Frames(1, dt);
    const float now = static_cast<float>(f) * dt;
    maxLiveMass = std::max(maxLiveMass, static_cast<float>(liveMass()));
    if (f % 30 != 0) continue;  // sample twice a second
    for (auto* b : bots) {
      Track& t = tracks[b->Id];
      if (!b->IsCommissioned()) continue;
      const Platform::Vector3 p = b->Position();
      const float moved = glm::distance(p, t.last);
      if (moved > 10.f) ++t.wraps;  // half a second of running never covers that: a wrap edge
      if (moved > 0.5f) t.stillSince = now;
      t.longestStill = std::max(t.longestStill, now - t.stillSince);
      t.last = p;
    }
  }

  int wraps = 0;
  float longestStill = 0.f;
  for (auto& [id, t] : tracks) {
    wraps += t.wraps;
    longestStill = std::max(longestStill, t.longestStill);
  }
  EXPECT_GT(maxLiveMass, static_cast<float>(startMass) * 1.5f) << "the bots ate";
  EXPECT_GT(liveMass(), startMass) << "the field ends heavier than it started";
  EXPECT_GT(removed, 0) << "bots ate each other";
  EXPECT_LE(longestStill, 3.f) << "a bot stood still";
  EXPECT_GT(wraps, 0) << "no bot crossed a wrap edge";
}

}  // namespace
