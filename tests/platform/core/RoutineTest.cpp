/*
 * Checks coroutines that run on a Behaviour: when they resume, how one awaits another, and what
 * ends them. Each test starts a routine on a component, advances the engine by frames or seconds,
 * then compares what the routine recorded with the expected frames. StartRoutine runs the body up
 * to its first wait within the call, so some results are there before a frame has passed.
 * RoutineRunner::ActiveCount() serves to show that finished, stopped or failed routines are no
 * longer held.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/log/LogCapture.h"
#include "platform/routines/Awaitables.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// marks holds frame numbers for the timing routines, but fixed values (1, 100, 2) where only the
// order of parent and child counts.
struct Runner : Behaviour {
  DASHERS_COMPONENT(Runner, Behaviour)

  std::vector<int> marks;
  Routine Frames3() {
    marks.push_back(Time::frameCount());
    co_await NextFrame{};
    marks.push_back(Time::frameCount());
    co_await WaitFrames{2};
    marks.push_back(Time::frameCount());
  }
  Routine Scaled(float s) {
    co_await WaitForSeconds{s};
    marks.push_back(Time::frameCount());
  }
  Routine Real(float s) {
    co_await WaitForSecondsRealtime{s};
    marks.push_back(Time::frameCount());
  }
  Routine Child() {
    co_await WaitFrames{2};
    marks.push_back(100);
  }
  Routine Parent() {
    marks.push_back(1);
    co_await Child();
    marks.push_back(2);
  }
  Routine Forever() {
    for (;;) {
      marks.push_back(Time::frameCount());
      co_await NextFrame{};
    }
  }
  // The wait comes first so that the exception leaves the routine during a later frame, not inside
  // the StartRoutine call.
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
  }
};

using RoutineTest = TestSupport::EngineFixture;

TEST_F(RoutineTest, RunsAtOnceThenWaitsFrames) {
  auto& r = Make("r").AddComponent<Runner>();
  r.StartRoutine(r.Frames3());
  EXPECT_EQ(r.marks, (std::vector<int>{0}));
  Frames(5);
  // Started at frame 0, NextFrame resumes at 1 and WaitFrames{2} at 1 + 2 = 3; the two frames left
  // over add nothing.
  EXPECT_EQ(r.marks, (std::vector<int>{0, 1, 3}));
}

TEST_F(RoutineTest, ScaledSecondsStandStillWhilePaused) {
  auto& r = Make("r").AddComponent<Runner>();
  r.StartRoutine(r.Scaled(0.5f));
  Frames(10);
  Time::SetTimeScale(0.f);
  Frames(100);
  EXPECT_TRUE(r.marks.empty());
  Time::SetTimeScale(1.f);
  // Ten of the 30 frames needed ran before the pause, so 20 more are due: 10 + 100 + 20 = 130. The
  // other ten are spare.
  Frames(30);
  ASSERT_EQ(r.marks.size(), 1u);
  EXPECT_EQ(r.marks[0], 130);  // 30 running frames of 1/60 s
}

TEST_F(RoutineTest, RealtimeSecondsIgnoreThePause) {
  auto& r = Make("r").AddComponent<Runner>();
  Time::SetTimeScale(0.f);
  r.StartRoutine(r.Real(0.5f));
  // Half a second is 30 frames of 1/60 s, all of them paused here; one extra frame is run beyond
  // that.
  Frames(31);
  ASSERT_EQ(r.marks.size(), 1u);
  EXPECT_EQ(r.marks[0], 30);
}

TEST_F(RoutineTest, AwaitingARoutineResumesWhenItEnds) {
  auto& r = Make("r").AddComponent<Runner>();
  r.StartRoutine(r.Parent());
  Frames(1);
  EXPECT_EQ(r.marks, (std::vector<int>{1}));
  // The child's wait ends in this second frame, and the parent goes on in the same frame, so 100
  // and 2 arrive together.
  Frames(1);
  EXPECT_EQ(r.marks, (std::vector<int>{1, 100, 2}));
}

// Parent and child hand over through the runner, not through nested resumes
// (or tail calls, which some targets lack): a long run of children that end at
// once finishes within the step and needs no stack per child.
TEST_F(RoutineTest, ALongRunOfChildrenThatEndAtOnceFinishesInOneStep) {
  struct Chain : Behaviour {
    DASHERS_COMPONENT(Chain, Behaviour)

    int ran = 0;
    bool finished = false;
    Routine Instant() {
      ++ran;
      co_return;
    }
    Routine Many(int count) {
      for (int i = 0; i < count; ++i) co_await Instant();
      finished = true;
    }
  };
  auto& c = Make("c").AddComponent<Chain>();
  c.StartRoutine(c.Many(200000));
  // No frame has been run, so all 200000 children must have ended inside the StartRoutine call.
  EXPECT_EQ(c.ran, 200000);
  EXPECT_TRUE(c.finished);
  EXPECT_EQ(RoutineRunner::ActiveCount(), 0u);
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwner) {
  struct Case {
    const char* how;
    void (*stop)(GameObject&, Runner&);
  };
  const Case cases[] = {
      {"deactivate", [](GameObject& go, Runner&) { go.SetActive(false); }},
      {"destroy", [](GameObject& go, Runner&) { Scene::Destroy(&go); }},
      {"stop all", [](GameObject&, Runner& r) { r.StopAllRoutines(); }},
  };
  for (const Case& c : cases) {
    auto& go = Make("r");
    auto& r = go.AddComponent<Runner>();
    std::vector<int>* marks = &r.marks;
    r.StartRoutine(r.Forever());
    Frames(2);
    std::size_t before = marks->size();
    c.stop(go, r);
    // Destroying the object frees the Runner and its vector with it, so marks would dangle after
    // the first frame; this case checks only the active count. The std::string makes the
    // comparison one of text, not of pointers.
    if (std::string(c.how) == "destroy") {
      Frames(3);  // destroyed at the end of the first frame; nothing may run after
      EXPECT_EQ(RoutineRunner::ActiveCount(), 0u) << c.how;
      continue;
    }
    Frames(3);
    EXPECT_EQ(marks->size(), before) << c.how;
    EXPECT_EQ(RoutineRunner::ActiveCount(), 0u) << c.how;
  }
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartRoutinesAndStopHandlesAreSafe) {
  auto& go = Make("r");
  auto& r = go.AddComponent<Runner>();
  go.SetActive(false);
  // Starting on an inactive object still returns a handle, one that reports it is not running.
  auto h = r.StartRoutine(r.Forever());
  EXPECT_FALSE(h.IsRunning());
  go.SetActive(true);
  auto h2 = r.StartRoutine(r.Forever());
  EXPECT_TRUE(h2.IsRunning());
  r.StopRoutine(h2);
  Frames(1);
  r.StopRoutine(h2);  // stale: harmless
  EXPECT_FALSE(h2.IsRunning());
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnds) {
  LogCapture log;
  auto& r = Make("r").AddComponent<Runner>();
  r.StartRoutine(r.Throws());
  // The throw comes in the first frame; the two after it would log a second error if the routine
  // were resumed again.
  Frames(3);
  EXPECT_EQ(log.Count(LogLevel::Error, "routine failed"), 1);
  EXPECT_EQ(RoutineRunner::ActiveCount(), 0u);
}

TEST_F(RoutineTest, FixedPhaseRoutinesStepOncePerFixedStep) {
  int steps = 0;
  struct F : Behaviour {
    DASHERS_COMPONENT(F, Behaviour)

    int* n;
    Routine Loop() {
      for (;;) {
        // Waiting before counting means the start itself adds nothing to the total.
        co_await NextFixedStep{};
        ++*n;
      }
    }
  };
  auto& f = Make("f").AddComponent<F>();
  f.n = &steps;
  f.StartRoutine(f.Loop());
  // One second holds 50 steps of 0.02 s, but frames of 1/60 s do not line up with them, hence the
  // tolerance of one.
  Seconds(1.f);
  EXPECT_NEAR(steps, 50, 1);  // 0.02 s steps
}

}  // namespace
