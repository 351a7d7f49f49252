/*
 * Runs tweens and sequences on the transforms of scene objects and checks the values they reach,
 * the order of their callbacks and when their handles stop being active. A tween is started, time
 * is moved on with Frames or Seconds at 60 frames a second, and then the transform is read back.
 * Most cases use linear easing from zero to one, so that the scale equals the share of the
 * duration already played. The last cases cover allocation while tweens run or start, and the
 * rules for adding tweens to a sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/LogCapture.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include "support/AllocationCounter.h"

using namespace Platform;

namespace {

class TweenTest : public TestSupport::EngineFixture {
 protected:
  Transform& Object(const char* name = "t") { return Make(name).transform(); }
};

TEST_F(TweenTest, EasingsStartAtZeroAndEndAtOne) {
  // The list is written by hand, so a new easing is covered here only once it is added to it.
  const Ease all[] = {Ease::Linear,  Ease::InSine,    Ease::OutSine,   Ease::InOutSine, Ease::InQuad,
                      Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic,
                      Ease::InBack,  Ease::OutBack,   Ease::InOutBack, Ease::OutBounce, Ease::OutElastic};
  for (Ease e : all) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_NEAR(Easing::Evaluate(e, 0.f), 0.f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(e, 1.f), 1.f, 1e-5f);
  }
  // At 0.5 InQuad gives 0.5 * 0.5 = 0.25, and OutQuad mirrors it: 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::Linear, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.f);  // overshoots
  // InBack pulls back below the start value first, so code fed by these curves must accept results
  // outside 0 to 1.
  EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.f);
}

TEST_F(TweenTest, ScaleAdvancesOnFrameTimeAndCompletesOnce) {
  Transform& t = Object();
  // Starting from zero makes the scale equal to the progress: 15 of 30 frames reads 0.5.
  t.SetLocalScale(Vector3(0.f));
  int completed = 0;
  Tween tw = Tweens::Scale(t, 1.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  EXPECT_EQ(t.localScale().x, 0.f);  // nothing happens before the next frame
  Frames(1);
  EXPECT_NEAR(t.localScale().x, 1.f / 30.f, 1e-4f);
  Frames(14);
  EXPECT_NEAR(t.localScale().x, 0.5f, 1e-4f);
  EXPECT_TRUE(tw.IsActive());
  // 1 + 14 + 14 = 29 frames, one short of the end, so the callback must not have run yet.
  Frames(14);
  EXPECT_EQ(completed, 0);
  Frames(1);  // 30 frames = 0.5 s
  EXPECT_EQ(t.localScale(), Vector3(1.f));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tw.IsActive());
  // Further frames show that the callback does not repeat and that the finished tween has left the
  // active list.
  Frames(5);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayTimeScaleAndUnscaledUpdate) {
  Transform& a = Object("a");
  Transform& b = Object("b");
  a.SetLocalScale(Vector3(0.f));
  b.SetLocalScale(Vector3(0.f));
  // This tween runs on scaled game time, its delay included; SetUpdate(true) puts the other on
  // unscaled time.
  Tweens::Scale(a, 1.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
  Tweens::Scale(b, 1.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
  // With game time stopped, 30 frames give b half of its second, while a does not even use up its
  // delay.
  Time::SetTimeScale(0.f);
  Frames(30);
  EXPECT_EQ(a.localScale().x, 0.f);
  EXPECT_NEAR(b.localScale().x, 0.5f, 1e-4f);
  // At double speed 30 frames are one game second for a: 0.5 s of delay, then half of the tween.
  // For b they are still 0.5 s, which added to the first half finishes it.
  Time::SetTimeScale(2.f);
  Frames(30);  // one second of game time: half of it was the delay
  EXPECT_NEAR(a.localScale().x, 0.5f, 1e-4f);
  EXPECT_EQ(b.localScale().x, 1.f);
}

TEST_F(TweenTest, LocalRotationTurnsTheShortWay) {
  Transform& t = Object();
  Tweens::LocalRotate(t, {0.f, 0.f, 90.f}, 1.f).SetEase(Ease::Linear);
  Seconds(0.5f);
  EXPECT_NEAR(t.localEulerAngles().z, 45.f, 0.01f);
  Seconds(0.5f);
  EXPECT_NEAR(t.localEulerAngles().z, 90.f, 0.01f);

  // From 350 to 10 degrees goes through 0, not back through 180.
  t.SetLocalRotation(Euler(0.f, 0.f, 350.f));
  Tweens::LocalRotate(t, {0.f, 0.f, 10.f}, 1.f).SetEase(Ease::Linear);
  Seconds(0.5f);
  // The angle may come back just under 360 instead of just over 0. Taking 360 off the upper half
  // turns 359.995 into -0.005, so both sides of zero pass.
  float z = t.localEulerAngles().z;
  EXPECT_NEAR(z > 180.f ? z - 360.f : z, 0.f, 0.01f);
}

TEST_F(TweenTest, SequenceTakesStartValuesWhenItReachesEachStep) {
  // The pop-up: grow, stay, shrink.
  Transform& t = Object();
  t.SetLocalScale(Vector3(0.f));
  std::vector<std::string> events;
  Sequence seq = Tweens::MakeSequence();
  // Both scale tweens are made while the scale is 0. Had the second one taken its start value
  // here, it would run from 0 to 0; reading 0.5 in the middle of the shrink shows that it starts
  // from the 1 left by the first.
  seq.Append(Tweens::Scale(t, 1.f, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(1.f)
      .AppendCallback([&] { events.push_back("shrink"); })
      .Append(Tweens::Scale(t, 0.f, 0.5f).SetEase(Ease::Linear));
  seq.OnComplete([&] { events.push_back("done"); });
  EXPECT_FLOAT_EQ(seq.Duration(), 2.f);
  EXPECT_EQ(Tweens::ActiveCount(), 1);  // the nested tweens are the sequence's

  Seconds(0.25f);
  EXPECT_NEAR(t.localScale().x, 0.5f, 1e-3f);
  // 1.25 s in all, inside the interval that lasts from 0.5 s to 1.5 s, so the scale holds at 1 and
  // the callback is still ahead.
  Seconds(1.f);
  EXPECT_EQ(t.localScale().x, 1.f);
  EXPECT_TRUE(events.empty());
  // The callback ran at 1.5 s, and the shrink is 0.25 s into its 0.5 s.
  Seconds(0.5f);  // 1.75 s
  EXPECT_EQ(events, (std::vector<std::string>{"shrink"}));
  EXPECT_NEAR(t.localScale().x, 0.5f, 1e-3f);
  Seconds(0.25f);
  EXPECT_EQ(t.localScale().x, 0.f);
  EXPECT_EQ(events, (std::vector<std::string>{"shrink", "done"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, CompleteJumpsToTheEndInOrder) {
  Transform& t = Object();
  t.SetLocalScale(Vector3(0.f));
  std::vector<std::string> events;
  Sequence seq = Tweens::MakeSequence();
  // The callback records the scale it sees, which shows whether the steps before it had already
  // been applied.
  seq.Append(Tweens::Scale(t, 1.f, 0.5f))
      .AppendCallback([&] { events.push_back("middle " + std::to_string(t.localScale().x)); })
      .AppendInterval(1.f)
      .Append(Tweens::Scale(t, 0.f, 0.5f));
  seq.OnComplete([&] { events.push_back("done"); });
  Seconds(0.1f);
  // Called 0.1 s into the first step. The grow tween is taken to its end before the callback runs,
  // hence "middle 1.000000" (std::to_string prints six decimals), and the shrink then leaves 0.
  seq.Complete();
  EXPECT_EQ(t.localScale().x, 0.f);
  EXPECT_EQ(events, (std::vector<std::string>{"middle 1.000000", "done"}));
  EXPECT_FALSE(seq.IsActive());
  seq.Complete();  // a stale handle does nothing
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(TweenTest, CompleteByTargetFindsSequencesHoldingIt) {
  // A second pop-up within the first one's animation restarts it from zero.
  Transform& t = Object();
  // Finishes whatever still animates t before it starts again, so two sequences never drive the
  // same scale. On the first call there is nothing to finish.
  auto popup = [&] {
    Tweens::Complete(t);
    t.SetLocalScale(Vector3(0.f));
    Sequence s = Tweens::MakeSequence();
    s.Append(Tweens::Scale(t, 1.f, 0.5f)).AppendInterval(1.f).Append(Tweens::Scale(t, 0.f, 0.5f));
    return s;
  };
  Sequence first = popup();
  // One second falls in the interval, where no nested tween is moving t, yet t still counts as
  // tweening because the sequence holds tweens for it.
  Seconds(1.f);
  EXPECT_EQ(t.localScale().x, 1.f);
  EXPECT_TRUE(Tweens::IsTweening(t));
  Sequence second = popup();
  EXPECT_FALSE(first.IsActive());
  EXPECT_EQ(t.localScale().x, 0.f);
  Frames(1);
  EXPECT_GT(t.localScale().x, 0.f);
  // The easing is left at its default, so only a loose upper limit for the first of 30 frames is
  // checked.
  EXPECT_LT(t.localScale().x, 0.2f);
  // The result counts the sequence as one, not the two tweens on t inside it.
  EXPECT_EQ(Tweens::Kill(t), 1);
  EXPECT_FALSE(second.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(TweenTest, KillPauseAndDestroyedTargets) {
  Transform& a = Object("a");
  Transform& b = Object("b");
  a.SetLocalScale(Vector3(0.f));
  // All three callbacks in this test share the counter, so it must stay at 0 until the sequence at
  // the end completes.
  int completed = 0;
  Tween ta = Tweens::Scale(a, 1.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  // Ten seconds is long enough for this tween to be still running when its target is destroyed 2 s
  // later.
  Tween tb = Tweens::Scale(b, 3.f, 10.f).OnComplete([&] { ++completed; });
  Seconds(0.25f);
  ta.Pause();
  // Paused time does not count: 0.25 s before the pause and 0.25 s after it give 0.5.
  Seconds(0.5f);
  EXPECT_NEAR(a.localScale().x, 0.25f, 1e-3f);
  ta.Play();
  Seconds(0.25f);
  EXPECT_NEAR(a.localScale().x, 0.5f, 1e-3f);
  // Kill leaves the scale where it stands and does not call OnComplete; Complete would do both the
  // jump and the call.
  ta.Kill();
  Seconds(1.f);
  EXPECT_NEAR(a.localScale().x, 0.5f, 1e-3f);
  EXPECT_EQ(completed, 0);

  Sequence seq = Tweens::MakeSequence();
  seq.Append(Tweens::Scale(b, 2.f, 1.f)).OnComplete([&] { ++completed; });
  EXPECT_TRUE(tb.IsActive());
  Scene::Destroy(&b.gameObject());
  Frames(2);  // the target is gone: its tween ends without a call
  EXPECT_FALSE(tb.IsActive());
  EXPECT_EQ(completed, 0);
  Seconds(1.f);  // a sequence skips the lost target's step and still completes
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, WorksOnRectTransformsAndPlainValues) {
  auto& go = Make("w");
  auto& rt = go.AddComponent<RectTransform>();
  float value = 0.f;
  Tweens::Scale(rt, 2.f, 0.5f);
  // A plain value is handed to the setter: halfway from 10 to 20 is 15, and the end value arrives
  // exactly.
  Tweens::To([&](float v) { value = v; }, 10.f, 20.f, 0.5f).SetEase(Ease::Linear);
  Seconds(0.25f);
  EXPECT_NEAR(value, 15.f, 1e-3f);
  Seconds(0.25f);
  // Read through the object rather than through rt, so the two must share one scale.
  EXPECT_EQ(go.transform().localScale(), Vector3(2.f));
  EXPECT_EQ(value, 20.f);
}

TEST_F(TweenTest, RunningTweensAllocateNothingPerFrame) {
  std::vector<Transform*> targets;
  for (int i = 0; i < 20; ++i) targets.push_back(&Object("t"));
  auto start = [&] {
    for (Transform* t : targets) {
      Tweens::Scale(*t, 2.f, 10.f);
      Sequence s = Tweens::MakeSequence();
      s.Append(Tweens::LocalRotate(*t, {0, 0, 90}, 5.f))
          .AppendInterval(1.f)
          .Append(Tweens::LocalRotate(*t, {0, 0, 0}, 5.f));
    }
  };
  // Starting may allocate, so it is done, along with a few frames, before the counter exists.
  start();
  Frames(3);
  {
    TestSupport::AllocationCounter allocations;
    // Step is called directly so that only the tween code is counted, not the rest of a frame. The
    // 60 steps make one second, so no tween or sequence step here comes to its end while counting.
    for (int i = 0; i < 60; ++i) Tweens::Step(1.f / 60.f, 1.f / 60.f);
    EXPECT_EQ(allocations.count(), 0u);
  }
  // 20 targets with one plain tween and one sequence each; nested tweens are not counted.
  EXPECT_EQ(Tweens::ActiveCount(), 40);
}

TEST_F(TweenTest, ReservedRoomStartsTweensWithoutAllocating) {
  // More tweens at once than any other case here has run, so the slots can
  // only come from the reservation.
  constexpr int kTargets = 300;
  std::vector<Transform*> targets;
  for (int i = 0; i < kTargets; ++i) targets.push_back(&Object("t"));
  // Two tweens are started for each target, so 600 slots are needed.
  Tweens::Reserve(2 * kTargets);
  // With a duration of zero it is over within the two frames below and does not add to the 600
  // counted later.
  Tweens::Scale(*targets.front(), 1.f, 0.f);  // the first tween starts the driving routine
  Frames(2);
  {
    TestSupport::AllocationCounter allocations;
    for (Transform* t : targets) {
      Tweens::Scale(*t, 2.f, 1.f);
      Tweens::LocalRotate(*t, {0, 0, 90}, 1.f);
    }
    EXPECT_EQ(allocations.count(), 0u);
  }
  EXPECT_EQ(Tweens::ActiveCount(), 2 * kTargets);
  // Slightly more than the one second the tweens last.
  Seconds(1.1f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(targets.back()->localScale(), Vector3(2.f));
}

TEST_F(TweenTest, ATweenJoinsOneSequenceAndASequenceNeverItself) {
  Transform& t = Object();
  Tween grow = Tweens::Scale(t, 1.f, 0.5f);
  Sequence first = Tweens::MakeSequence();
  first.Append(grow);
  Sequence second = Tweens::MakeSequence();
  // Made just before the refused calls, so it holds their warnings.
  LogCapture log;
  // Each refused call still returns the sequence, so the chain goes on and gives one warning per
  // call, in call order.
  second.Append(grow).Join(grow).Append(second);
  EXPECT_FLOAT_EQ(first.Duration(), 0.5f);
  // Nothing was accepted, so the second sequence has no length.
  EXPECT_FLOAT_EQ(second.Duration(), 0.f);
  std::vector<std::string> said;
  for (const auto& e : log.Entries()) said.push_back(e.text);
  EXPECT_EQ(said, (std::vector<std::string>{"Sequence:: the tween is in a sequence already; ignored",
                                            "Sequence:: the tween is in a sequence already; ignored",
                                            "Sequence:: a sequence cannot hold itself; ignored"}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
  Seconds(0.5f);  // the tween still plays in the first sequence
  EXPECT_EQ(t.localScale().x, 1.f);
}

}  // namespace
