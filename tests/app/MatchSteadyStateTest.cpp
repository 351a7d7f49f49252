#include <gtest/gtest.h>

#include "dashers/Dasher.h"
#include "support/AllocationCounter.h"
#include "support/MatchRun.h"

namespace {

// The whole game scene playing a match: the autopiloted player and the
// matchmaker's bots (with their brains) eating, colliding and wrapping around
// the edges. Once warm, a frame must not touch the heap.
TEST(MatchSteadyStateTest, AWarmMatchFrameAllocatesNothing) {
  TestSupport::MatchRun run(DASHERS_BINARY_DIR "/artifacts/steady-state", 99, 4, true);
  run.SetMasses(40, 30, 50);
  run.Frames(600);
  Dashers::Dasher* player = run.Player();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->IsCommissioned());
  const int massBefore = player->Mass();

  std::size_t allocations = 0;
  {
    TestSupport::AllocationCounter counter;
    run.Frames(300);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  // The measured frames did play: the autopilot kept eating.
  EXPECT_GT(player->Mass(), massBefore);
}

// The same with more bots that think: trees, paths and queries allocate
// nothing once warm either.
TEST(MatchSteadyStateTest, AWarmFrameWithBotsAllocatesNothing) {
  TestSupport::MatchRun run(DASHERS_BINARY_DIR "/artifacts/steady-state-bots", 7, 8, true);
  run.SetMasses(20, 5, 30);
  run.Frames(900);
  std::size_t allocations = 0;
  {
    TestSupport::AllocationCounter counter;
    run.Frames(600);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
}

}  // namespace
