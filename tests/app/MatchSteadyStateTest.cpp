#include <gtest/gtest.h>

#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "platform/core/Scene.h"
#include "support/AllocationCounter.h"
#include "support/MatchRun.h"

namespace {

// Frames of a warm match in one phase. The duel's start and the match's end
// are one-offs of their own (a banner's routine, a screen), wherever the
// course of play puts them: the warm-up runs at least `warm` frames and on
// until four seconds have passed since the last of them, and the measured
// window (up to `frames` frames) ends at the next. Counts the heap
// allocations and the mass changes of every dasher in the window.
struct Window {
  int frames = 0;
  std::size_t allocations = 0;
  int massChanges = 0;
};

Window WarmThenMeasureOnePhase(TestSupport::MatchRun& run, int warm, int frames) {
  int frame = 0, lastChange = 0, changes = 0, massChanges = 0;
  auto& spy = run.engine().scene().CreateGameObject("Phase");
  const auto changed = [&] {
    ++changes;
    lastChange = frame;
  };
  Data::Hub::BattleStarted.Subscribe(changed).AddTo(spy);
  Data::Hub::LevelWin.Subscribe([&](const Data::Gameplay::WinLevelData&) { changed(); }).AddTo(spy);
  Data::Hub::GameOver.Subscribe([&](const Data::Gameplay::GameOverData&) { changed(); }).AddTo(spy);
  Data::Hub::DasherScoreChanged.Subscribe([&](Dashers::Dasher*) { ++massChanges; }).AddTo(spy);
  for (; frame < warm || (changes > 0 && frame - lastChange < 240 && frame < warm + 1200); ++frame) run.Frames(1);
  Window w;
  const int changesBefore = changes;
  massChanges = 0;
  {
    TestSupport::AllocationCounter counter;
    while (w.frames < frames && changes == changesBefore) {
      run.Frames(1);
      ++w.frames;
      // What the frame that brought the next phase allocated is that phase's.
      if (changes == changesBefore) w.allocations = counter.count();
    }
  }
  w.massChanges = massChanges;
  // The frame that brought the next phase is not one of the window's.
  if (changes != changesBefore) --w.frames;
  return w;
}

// The whole game scene playing a match: the autopiloted player and the
// matchmaker's bots (with their brains) eating, colliding and wrapping around
// the edges. Once warm, a frame must not touch the heap.
TEST(MatchSteadyStateTest, AWarmMatchFrameAllocatesNothing) {
  TestSupport::MatchRun run(DASHERS_BINARY_DIR "/artifacts/steady-state", 99, 4, true);
  run.SetMasses(40, 30, 50);
  const Window w = WarmThenMeasureOnePhase(run, 600, 300);
  EXPECT_EQ(w.allocations, 0u) << "over " << w.frames << " frames";
  // The measured frames did play: a match in one phase for a while, with bites.
  EXPECT_GE(w.frames, 120);
  EXPECT_GT(w.massChanges, 0);
}

// The same with more bots that think: trees, paths and queries allocate
// nothing once warm either.
TEST(MatchSteadyStateTest, AWarmFrameWithBotsAllocatesNothing) {
  TestSupport::MatchRun run(DASHERS_BINARY_DIR "/artifacts/steady-state-bots", 7, 8, true);
  run.SetMasses(20, 5, 30);
  const Window w = WarmThenMeasureOnePhase(run, 900, 600);
  EXPECT_EQ(w.allocations, 0u) << "over " << w.frames << " frames";
  EXPECT_GE(w.frames, 120);
  EXPECT_GT(w.massChanges, 0);
}

}  // namespace
