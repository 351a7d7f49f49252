#include <gtest/gtest.h>

#include "app/SandboxStart.h"
#include "dashers/Dasher.h"
#include "support/AllocationCounter.h"
#include "support/SandboxRun.h"

namespace {

// The whole game scene with the autopiloted player and a few grown dashers
// eating, colliding and wrapping around the edges: once warm, a frame must not
// touch the heap.
TEST(SandboxSteadyStateTest, AWarmMatchFrameAllocatesNothing) {
  TestSupport::SandboxRun run(DASHERS_BINARY_DIR "/artifacts/steady-state", 99, 4, true, [](App::SandboxStart& sandbox) {
    sandbox.playerStartMass = 40;
    sandbox.botMassMin = 30;
    sandbox.botMassMax = 50;
  });
  run.Frames(600);
  App::SandboxStart* sandbox = &run.sandbox();
  ASSERT_NE(sandbox->player(), nullptr);
  const int massBefore = sandbox->player()->Mass();

  std::size_t allocations = 0;
  {
    TestSupport::AllocationCounter counter;
    run.Frames(300);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  // The measured frames did play: the autopilot kept eating.
  EXPECT_GT(sandbox->player()->Mass(), massBefore);
}

// The same with bots that think: trees, paths and queries allocate nothing
// once warm either.
TEST(SandboxSteadyStateTest, AWarmFrameWithBotsAllocatesNothing) {
  TestSupport::SandboxRun run(DASHERS_BINARY_DIR "/artifacts/steady-state-bots", 7, 0, true, [](App::SandboxStart& sandbox) {
    sandbox.sandboxBots = 8;
    sandbox.playerStartMass = 20;
    sandbox.botMassMin = 5;
    sandbox.botMassMax = 30;
  });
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
