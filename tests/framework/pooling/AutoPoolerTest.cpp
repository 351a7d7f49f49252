/*
 * Checks the periodic sweep that takes auto-pooled elements back once they report themselves
 * available. The tests hand out probes through AutoPool, set their flags and run simulated time
 * until a sweep returns them or must not. The constructor fixes the period at half a second, and
 * the waits are sized against it. Sweeps that meet an exception and an auto pooler that was
 * disabled are covered too.
 */
#include <gtest/gtest.h>

#include "PoolingFixture.h"
#include "platform/core/Time.h"
#include "platform/log/LogCapture.h"

using Pooling::PoolingExt;

namespace PoolingTests {
namespace {

class AutoPoolerTest : public PoolingFixture {
 protected:
  AutoPoolerTest() {
    autoPooler->MoveBackToPoolEachX = 0.5f;
    Frames(1);  // the auto pooler starts its check
  }
  // Runs frames until the element is no longer commissioned; the seconds it took.
  float SecondsUntilReclaimed(Probe* p, float limit) {
    // The limit keeps a reclaim that never comes from looping forever; the result is then at least
    // the limit, which fails the callers' upper bounds.
    const float start = Platform::Time::time();
    while (p->IsCommissioned() && Platform::Time::time() - start < limit) Frames(1);
    return Platform::Time::time() - start;
  }
};

TEST_F(AutoPoolerTest, FinishedElementIsReclaimedWithinOnePeriod) {
  Probe* busy = PoolingExt::AutoPool<Probe>(probe);
  Probe* done = PoolingExt::AutoPool<Probe>(probe);
  Seconds(1.3f);  // a couple of checks pass while nothing is finished
  EXPECT_TRUE(busy->IsCommissioned());
  EXPECT_TRUE(done->IsCommissioned());

  done->available = true;
  const float took = SecondsUntilReclaimed(done, 2.f);
  EXPECT_FALSE(done->IsCommissioned());
  // Worst case is finishing just after a check: 0.5 s until the next one, plus one fixed step and
  // 1 ms for rounding.
  EXPECT_LE(took, autoPooler->MoveBackToPoolEachX + Platform::Time::fixedDeltaTime() + 1e-3f);
  EXPECT_TRUE(busy->IsCommissioned());
  EXPECT_FALSE(done->gameObject().activeSelf());
  Pooling::GenericPool& pool = PoolOf(probe, autoPooler);
  EXPECT_EQ(pool.AvailableElementsCount(), 1);
  EXPECT_EQ(pool.InUseElementsCount(), 1);
}

TEST_F(AutoPoolerTest, PeriodCountsFixedStepsFromTheLastCheck) {
  Probe* p = PoolingExt::AutoPool<Probe>(probe);
  // Find a check: the timer drops back to zero.
  float last = autoPooler->Timer();
  int guard = 0;
  while (autoPooler->Timer() >= last && guard++ < 200) {
    last = autoPooler->Timer();
    Frames(1);
  }
  ASSERT_LT(guard, 200);
  p->available = true;  // just missed that check: the next one is a whole period away
  const float took = SecondsUntilReclaimed(p, 2.f);
  // Two frames of 1/60 s are allowed as slack, so at least about 0.467 s must pass.
  EXPECT_GT(took, autoPooler->MoveBackToPoolEachX - 2.f / 60.f);
  EXPECT_LE(took, autoPooler->MoveBackToPoolEachX + Platform::Time::fixedDeltaTime() + 1e-3f);
}

TEST_F(AutoPoolerTest, ErrorInACheckIsLoggedAndLaterChecksGoOn) {
  struct Case {
    bool nonStandard;
    const char* logged;
  };
  for (Case c : {Case{false, "Auto Pooler Internal object error thrown: probe refused"},
                 Case{true, "Auto Pooler Internal object error thrown: unknown error"}}) {
    SCOPED_TRACE(c.nonStandard ? "something else thrown" : "std::exception thrown");
    Probe* bad = PoolingExt::AutoPool<Probe>(probe);
    bad->available = true;
    bad->throwOnDecommission = true;
    bad->throwsNonStandard = c.nonStandard;
    const int available = PoolOf(probe, autoPooler).AvailableElementsCount();
    Platform::Log::SetConsoleEnabled(false);
    Platform::LogCapture log;
    // 0.55 s spans one 0.5 s period but not two, hence exactly one error.
    Seconds(0.55f);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, c.logged), 1);
    // The probe throws before it deactivates or returns itself, so it stays in use and a later
    // check can retry it.
    EXPECT_TRUE(bad->IsCommissioned());

    bad->throwOnDecommission = false;
    Seconds(0.55f);
    Platform::Log::SetConsoleEnabled(true);
    EXPECT_FALSE(bad->IsCommissioned());
    EXPECT_EQ(PoolOf(probe, autoPooler).AvailableElementsCount(), available + 1);
  }
}

TEST_F(AutoPoolerTest, StopsForGoodOnceDisabled) {
  Probe* p = PoolingExt::AutoPool<Probe>(probe);
  autoPooler->SetEnabled(false);
  Seconds(0.1f);
  autoPooler->SetEnabled(true);
  p->available = true;
  // Three periods pass, so a check that had resumed would have taken the element.
  Seconds(1.5f);
  EXPECT_TRUE(p->IsCommissioned());
}

}  // namespace
}  // namespace PoolingTests
