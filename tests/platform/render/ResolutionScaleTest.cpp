#include <gtest/gtest.h>

#include "platform/render/ResolutionScale.h"

using Platform::ResolutionScale;

namespace {

// Frame times exact in binary, so the averages sit exactly on the limits.
constexpr float kTarget = 1.f / 64.f;  // 15.625 ms
constexpr float kLate = kTarget * 1.25f;
constexpr float kOnTime = kTarget * 1.125f;
constexpr float kSlightlyLate = kLate * 1.0625f;  // late, by less than one step's worth

ResolutionScale::Settings Tuned(int maxPixels = 1 << 30) {
  ResolutionScale::Settings s;
  s.targetSeconds = kTarget;
  s.lateFactor = 1.25f;
  s.onTimeFactor = 1.125f;
  s.windowFrames = 4;
  s.windowSeconds = 1e6f;
  s.step = 0.25f;
  s.minDensity = 0.75f;
  s.maxPixels = maxPixels;
  s.holdWindows = 2;
  s.maxHoldWindows = 8;
  return s;
}

void Windows(ResolutionScale& r, int windows, float seconds) {
  for (int i = 0; i < windows * 4; ++i) r.AddFrame(seconds);
}

TEST(ResolutionScaleTest, TheCapAndTheScreenBoundTheCanvas) {
  struct Case {
    const char* what;
    int wide, high;
    float ratio;
    int maxPixels;
    float canvas;
  } cases[] = {
      {"a ratio-1 phone under the cap", 390, 844, 1.f, 390 * 844 * 4, 1.f},
      {"ratio 3 under a cap of twice the points each way", 390, 844, 3.f, 390 * 844 * 4, 2.f},
      {"the cap sits exactly on the screen's own ratio", 390, 844, 2.f, 390 * 844 * 4, 2.f},
      {"a cap below the points themselves: one pixel a point still", 400, 900, 2.f, 200 * 450, 1.f},
  };
  for (const Case& c : cases) {
    ResolutionScale r(Tuned(c.maxPixels));
    r.SetScreen(c.wide, c.high, c.ratio);
    EXPECT_FLOAT_EQ(r.canvasRatio(), c.canvas) << c.what;
    EXPECT_FLOAT_EQ(r.density(), c.canvas) << c.what << ": the world starts as fine as the canvas";
    EXPECT_FLOAT_EQ(r.scale(), 1.f) << c.what;
  }
}

TEST(ResolutionScaleTest, LateFramesStepTheDensityDownToTheFloorOnly) {
  ResolutionScale r(Tuned());
  r.SetScreen(390, 844, 3.f);
  ASSERT_FLOAT_EQ(r.density(), 3.f);
  Windows(r, 1, kLate);  // exactly on the limit: not late
  EXPECT_FLOAT_EQ(r.density(), 3.f);
  r.AddFrame(kSlightlyLate);  // a window begun late, not yet complete
  EXPECT_FLOAT_EQ(r.density(), 3.f);
  for (int i = 0; i < 3; ++i) r.AddFrame(kSlightlyLate);
  EXPECT_FLOAT_EQ(r.density(), 2.75f);
  Windows(r, 8, kSlightlyLate);
  EXPECT_FLOAT_EQ(r.density(), 0.75f);
  EXPECT_FLOAT_EQ(r.scale(), 0.25f);
  // At the world's floor the canvas gives way, down to one pixel a point.
  EXPECT_FLOAT_EQ(r.canvasRatio(), 3.f);
  Windows(r, 3, kSlightlyLate);
  EXPECT_FLOAT_EQ(r.density(), 0.75f) << "below the floor";
  EXPECT_FLOAT_EQ(r.canvasRatio(), 2.25f);
  Windows(r, 20, kSlightlyLate);
  EXPECT_FLOAT_EQ(r.canvasRatio(), 1.f);
  EXPECT_FLOAT_EQ(r.scale(), 0.75f);
  r.SetScreen(844, 390, 3.f);  // a turn does not undo what the frames took
  EXPECT_FLOAT_EQ(r.canvasRatio(), 1.f);
  // Frames on time give the canvas back first, then the world.
  Windows(r, 2, kOnTime);
  EXPECT_FLOAT_EQ(r.canvasRatio(), 1.25f);
  EXPECT_FLOAT_EQ(r.density(), 0.75f);
  Windows(r, 14, kOnTime);
  EXPECT_FLOAT_EQ(r.canvasRatio(), 3.f);
  EXPECT_FLOAT_EQ(r.density(), 0.75f);
  Windows(r, 2, kOnTime);
  EXPECT_FLOAT_EQ(r.density(), 1.f);
}

TEST(ResolutionScaleTest, VeryLateFramesDecideSoonerAndStepDownToWhatWouldBeOnTime) {
  ResolutionScale::Settings s = Tuned();
  s.windowFrames = 20;
  s.windowSeconds = 0.25f;
  ResolutionScale r(s);
  r.SetScreen(390, 844, 3.f);
  // Frames four times the late limit: the pixels must go to a quarter, the density to half.
  for (int i = 0; i < 3; ++i) r.AddFrame(kLate * 4.f);  // 0.234 s: not yet a window
  EXPECT_FLOAT_EQ(r.density(), 3.f);
  r.AddFrame(kLate * 4.f);
  EXPECT_FLOAT_EQ(r.density(), 1.5f);
}

TEST(ResolutionScaleTest, OnTimeFramesStepBackUpAfterTheHoldAndAFailedTryHoldsLonger) {
  ResolutionScale r(Tuned());
  r.SetScreen(390, 844, 2.f);
  Windows(r, 4, kSlightlyLate);
  ASSERT_FLOAT_EQ(r.density(), 1.f);
  Windows(r, 1, kOnTime);  // on the limit: on time, but the hold is two windows
  EXPECT_FLOAT_EQ(r.density(), 1.f);
  Windows(r, 1, kOnTime);
  EXPECT_FLOAT_EQ(r.density(), 1.25f);
  // The step up made frames late: back down, and the next try waits twice as long.
  Windows(r, 1, kSlightlyLate);
  EXPECT_FLOAT_EQ(r.density(), 1.f);
  EXPECT_EQ(r.holdWindows(), 4);
  Windows(r, 3, kOnTime);
  EXPECT_FLOAT_EQ(r.density(), 1.f);
  Windows(r, 1, kOnTime);
  EXPECT_FLOAT_EQ(r.density(), 1.25f);
  // Between the two limits nothing moves, and the count of on-time windows starts again.
  Windows(r, 3, kOnTime);
  Windows(r, 1, (kOnTime + kLate) / 2.f);
  Windows(r, 3, kOnTime);
  EXPECT_FLOAT_EQ(r.density(), 1.25f);
  Windows(r, 1, kOnTime);
  EXPECT_FLOAT_EQ(r.density(), 1.5f);
  // Never above the screen's own density, also where the steps do not meet it.
  Windows(r, 40, kOnTime);
  EXPECT_FLOAT_EQ(r.density(), 2.f);
  EXPECT_FLOAT_EQ(r.scale(), 1.f);
  r.SetScreen(390, 844, 2.1f);
  Windows(r, 40, kOnTime);
  EXPECT_FLOAT_EQ(r.density(), 2.1f);
}

TEST(ResolutionScaleTest, ATurnKeepsWhatTheFramesAllowedWithinTheNewCap) {
  ResolutionScale r(Tuned(390 * 844 * 4));
  r.SetScreen(390, 844, 3.f);
  EXPECT_FLOAT_EQ(r.density(), 2.f);
  Windows(r, 2, kSlightlyLate);
  EXPECT_FLOAT_EQ(r.density(), 1.5f);
  r.SetScreen(844, 390, 3.f);  // the same points turned: the frames' density stays
  EXPECT_FLOAT_EQ(r.density(), 1.5f);
  EXPECT_FLOAT_EQ(r.canvasRatio(), 2.f);
  EXPECT_FLOAT_EQ(r.scale(), 0.75f);
  r.SetScreen(390, 844, 1.f);  // a screen with fewer pixels lowers both
  EXPECT_FLOAT_EQ(r.canvasRatio(), 1.f);
  EXPECT_FLOAT_EQ(r.density(), 1.f);
}

}  // namespace
