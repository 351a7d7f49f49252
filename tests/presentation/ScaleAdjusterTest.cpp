/*
 * Animates object scales frame by frame and checks the path, the timing and the completion
 * callback, for one object and for a group. The tests run on a host stepping 1/64 s, so the scale
 * after a given number of frames is known. UpdateScale starts an animation and keeps a callback
 * for its end, while ForceUpdateScale sets the scale at once and drops a running animation with
 * its callback.
 */
#include <gtest/gtest.h>

#include "framework/update/UpdateSystem.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/host/HeadlessHost.h"
#include "presentation/GroupScaleAdjuster.h"
#include "presentation/ScaleAdjuster.h"
#include "support/EngineFixture.h"

using Platform::Vector3;
using Platform::VectorEquals;
using namespace Presentation;

namespace {

class ScaleAdjusterTest : public TestSupport::EngineFixture {
 protected:
  ScaleAdjusterTest() : exact(*engine, 1.f / 64.f) {}
  // Frames until the callback ran (or the limit), in seconds.
  float RunUntil(const int& calls, float limit) {
    // The counter comes in by reference, so the loop sees the callback's increment. The limit ends
    // the loop if the callback does not come, and the result is then about the limit.
    const float start = Platform::Time::time();
    while (calls == 0 && Platform::Time::time() - start < limit) exact.RunFrames(1);
    return Platform::Time::time() - start;
  }
  Platform::HeadlessHost exact;
};

TEST_F(ScaleAdjusterTest, ReachesTheTargetInTimeAndCallsBackOnce) {
  auto& adjuster = Make("food").AddComponent<ScaleAdjuster>();
  int calls = 0;
  adjuster.UpdateScale(Vector3(0.f), 0.5f, [&] { ++calls; });
  // 16 frames of 1/64 s are 0.25 s, half of the requested time.
  exact.RunFrames(16);
  EXPECT_TRUE(VectorEquals(adjuster.transform().localScale(), Vector3(0.5f)));  // half way at a steady speed
  // RunUntil measures from its own start, so the 0.25 s already run is added.
  const float took = 0.25f + RunUntil(calls, 2.f);
  EXPECT_NEAR(took, 0.5f, 1.f / 64.f + 1e-4f);
  EXPECT_TRUE(VectorEquals(adjuster.transform().localScale(), Vector3(0.f)));
  // Gives a callback that fires again, or an update that stays registered, time to show up below.
  exact.RunFrames(30);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount(), 0u);
}

TEST_F(ScaleAdjusterTest, TargetBelowTheMinimumStopsThereAtTheRequestedSpeed) {
  auto& adjuster = Make("food").AddComponent<ScaleAdjuster>();
  adjuster.SetMinScale({0.2f, 0.5f, 0.f});
  int calls = 0;
  adjuster.UpdateScale(Vector3(0.f), 1.f, [&] { ++calls; });
  // Each axis takes the larger of target and minimum: 0 becomes 0.2 in x and 0.5 in y, and stays 0
  // in z.
  EXPECT_TRUE(VectorEquals(adjuster.DestScale(), Vector3(0.2f, 0.5f, 0.f)));
  EXPECT_NEAR(adjuster.CurrentScaleAdjustSpeed(), std::sqrt(3.f), 1e-5f);  // |(0,0,0) - (1,1,1)| / 1 s
  // The way to the raised target is |(0.8, 0.5, 1)|, about 1.37, which at a speed of about 1.73
  // takes roughly 0.8 s.
  const float took = RunUntil(calls, 3.f);
  EXPECT_TRUE(VectorEquals(adjuster.transform().localScale(), Vector3(0.2f, 0.5f, 0.f)));
  EXPECT_LT(took, 1.f);  // the shorter way, at the speed of the longer one
  EXPECT_EQ(calls, 1);
}

TEST_F(ScaleAdjusterTest, ForcedScaleStopsWithoutTheCallbackAndUsesNoMinimum) {
  auto& adjuster = Make("food").AddComponent<ScaleAdjuster>();
  adjuster.SetMinScale(Vector3(0.5f));
  int calls = 0;
  adjuster.UpdateScale(Vector3(2.f), [&] { ++calls; });
  // Only 0.06 s pass, so the animation is still under way when the forced scale arrives.
  exact.RunFrames(4);
  // 0.1 lies below the minimum of 0.5 and is applied as it is, unlike a target given to
  // UpdateScale.
  adjuster.ForceUpdateScale(Vector3(0.1f));
  exact.RunFrames(80);
  EXPECT_TRUE(VectorEquals(adjuster.transform().localScale(), Vector3(0.1f)));
  EXPECT_EQ(calls, 0);
}

TEST_F(ScaleAdjusterTest, DisablingStopsTheAnimation) {
  auto& adjuster = Make("food").AddComponent<ScaleAdjuster>();
  adjuster.UpdateScale(Vector3(3.f), 1.f, nullptr);
  // Growing by 2 in 1 s, the scale is about 1.25 after these 8 frames, so disabling catches it in
  // motion.
  exact.RunFrames(8);
  adjuster.SetEnabled(false);
  const Vector3 held = adjuster.transform().localScale();
  exact.RunFrames(20);
  EXPECT_TRUE(VectorEquals(adjuster.transform().localScale(), held));
  EXPECT_GT(held.x, 1.f);
}

TEST_F(ScaleAdjusterTest, CallbackMayStartTheNextAnimation) {
  auto& adjuster = Make("food").AddComponent<ScaleAdjuster>();
  int grown = 0, shrunk = 0;
  // The callback starts a new animation from inside the end of the old one. An adjuster that
  // cleared its state after calling back would wipe out the new animation.
  adjuster.UpdateScale(Vector3(2.f), 0.25f, [&] {
    ++grown;
    adjuster.UpdateScale(Vector3(0.f), 0.25f, [&] { ++shrunk; });
  });
  // One second leaves room for both animations of 0.25 s each.
  exact.RunFrames(64);
  EXPECT_EQ(grown, 1);
  EXPECT_EQ(shrunk, 1);
  EXPECT_TRUE(VectorEquals(adjuster.transform().localScale(), Vector3(0.f)));
}

TEST_F(ScaleAdjusterTest, GroupScalesOnlyTheSelectedAxesOfEveryObject) {
  auto& root = Make("group");
  auto& a = Make("a", &root.transform());
  auto& b = Make("b", &root.transform());
  auto& group = root.AddComponent<GroupScaleAdjuster>();
  group.SetObjectsToScale({&a.transform(), &b.transform()});
  // With y switched off, the objects keep their own y scale of 1 whatever the target says.
  group.SetAxes(true, false, true);
  int calls = 0;
  group.UpdateScale(Vector3(3.f, 5.f, 2.f), 0.5f, [&] { ++calls; });
  EXPECT_TRUE(VectorEquals(group.DestScale(), Vector3(3.f, 1.f, 2.f)));
  // Only the selected axes count: |(2, 0, 1)| / 0.5 s is about 4.47, and the 4 units asked for in
  // y add nothing.
  EXPECT_NEAR(group.CurrentScaleAdjustSpeed(), glm::length(Vector3(2.f, 0.f, 1.f)) / 0.5f, 1e-5f);
  RunUntil(calls, 2.f);
  for (auto* t : {&a.transform(), &b.transform()}) EXPECT_TRUE(VectorEquals(t->localScale(), Vector3(3.f, 1.f, 2.f)));
  EXPECT_TRUE(VectorEquals(group.CurrentScale(), Vector3(3.f, 1.f, 2.f)));
  EXPECT_TRUE(VectorEquals(root.transform().localScale(), Vector3(1.f)));  // its own object is not in the group

  // The axis choice holds for a forced scale too, so the 9 in y is ignored, and no callback is
  // made.
  group.ForceUpdateScale(Vector3(0.f, 9.f, 0.f));
  for (auto* t : {&a.transform(), &b.transform()}) EXPECT_TRUE(VectorEquals(t->localScale(), Vector3(0.f, 1.f, 0.f)));
  EXPECT_EQ(calls, 1);
}

}  // namespace
