#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"
#include "platform/render/Figure.h"
#include "platform/render/RenderGroup.h"
#include "platform/replay/InputJournal.h"

using namespace Platform;

namespace {

class AnimatorTest : public RenderFixture {
 protected:
  void SetUp() override {
    GameObject& root = Make("Leader");
    parts = Figure::Build(root, material, {1.f, 0.5f, 0.2f, 1.f});
    anim = parts.animator;
    // Taken before the first frame, so BodyLift measures from the pose as built and not from an
    // animated one.
    restBody = parts.rig.body->localPosition();
    Frames(1);
  }
  float BodyLift() const { return parts.rig.body->localPosition().y - restBody.y; }
  // Angle of the right arm away from hanging straight down.
  float RightArmAngle() const { return Angle(Vec3::down, parts.rig.armRight->localRotation() * Vec3::down); }

  FigureParts parts;
  Animator* anim = nullptr;
  Vector3 restBody{0.f};
};

// Every posed value of two figures, exactly alike.
::testing::AssertionResult SamePose(const FigureParts& a, const FigureParts& b) {
  const Transform* const bonesA[] = {a.rig.body,     a.rig.torso,   a.rig.head,    a.rig.armLeft,
                                     a.rig.armRight, a.rig.legLeft, a.rig.legRight};
  const Transform* const bonesB[] = {b.rig.body,     b.rig.torso,   b.rig.head,    b.rig.armLeft,
                                     b.rig.armRight, b.rig.legLeft, b.rig.legRight};
  for (int i = 0; i < 7; ++i)
    if (!(bonesA[i]->localRotation() == bonesB[i]->localRotation()))
      return ::testing::AssertionFailure() << bonesA[i]->gameObject().name() << " is turned otherwise";
  if (!(a.rig.body->localPosition() == b.rig.body->localPosition()) ||
      !(a.rig.body->localScale() == b.rig.body->localScale()))
    return ::testing::AssertionFailure() << "the body stands otherwise";
  return ::testing::AssertionSuccess();
}

// A figure in a render group beside one that is culled on its own, both
// built in the same frame, so they play the same idle at the same times.
class AnimatorViewTest : public RenderFixture {
 protected:
  AnimatorViewTest() {
    MakeCamera({0.f, 1.f, 0.f}, {0.f, 1.f, 10.f});
    GameObject& tower = Make("Tower");
    tower.transform().SetPosition(kOutOfView);
    group = &tower.AddComponent<RenderGroup>();
    group->SetLocalBounds(Bounds(Vector3(0.f, 0.5f, 0.f), Vector3(1.f)));
    grouped = Figure::Build(Make("Leader", &tower.transform()), material);
    group->Add(*grouped.renderer);
    GameObject& twinRoot = Make("Twin");
    twinRoot.transform().SetPosition({-2.f, 0.f, 10.f});
    twin = Figure::Build(twinRoot, material);
  }
  static constexpr Vector3 kOutOfView{60.f, 0.f, 10.f};
  RenderGroup* group = nullptr;
  FigureParts grouped, twin;
};

}  // namespace

TEST_F(AnimatorTest, JumpTriggerPlaysOnceAndIsConsumed) {
  EXPECT_EQ(anim->state(), Animator::State::Idle);
  anim->SetTrigger("Jump");
  EXPECT_TRUE(anim->IsTriggerSet(Animator::StringToHash("Jump")));
  Frames(1);
  EXPECT_EQ(anim->state(), Animator::State::Jump);
  EXPECT_FALSE(anim->IsTriggerSet(Animator::StringToHash("Jump")));
  // Halfway through the clip the figure is in the air.
  Seconds(Animator::kJumpLength * 0.5f);
  EXPECT_GT(BodyLift(), 0.2f);
  // After the clip it is back to idle, on the ground.
  Seconds(Animator::kJumpLength * 0.6f + 0.2f);
  // The two waits add up to 1.1 clip lengths plus 0.2 s, which leaves time to settle after
  // landing.
  EXPECT_EQ(anim->state(), Animator::State::Idle);
  EXPECT_LT(std::fabs(BodyLift()), 0.02f);
}

TEST_F(AnimatorTest, VictoryLoopsUntilClearedAndIgnoresJumps) {
  anim->SetBool("Victory", true);
  Frames(1);
  EXPECT_EQ(anim->state(), Animator::State::Victory);
  float highest = 0.f;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    // A hop also passes through low points, so the peak over 90 frames is kept instead of one
    // sample.
    highest = std::fmax(highest, BodyLift());
  }
  EXPECT_EQ(anim->state(), Animator::State::Victory);
  EXPECT_GT(highest, 0.15f);          // it keeps hopping
  EXPECT_GT(RightArmAngle(), 120.f);  // arms up
  anim->SetTrigger("Jump");
  Frames(1);
  EXPECT_EQ(anim->state(), Animator::State::Victory);
  // The jump is not kept for later either.
  anim->SetBool("Victory", false);
  Frames(1);
  EXPECT_EQ(anim->state(), Animator::State::Idle);
  // A jump trigger left over from Victory would start here, now that the figure is idle.
  Frames(2);
  EXPECT_EQ(anim->state(), Animator::State::Idle);
  // The state switches within a frame, but the arms get 0.3 s to come down before their angle is
  // checked.
  Seconds(0.3f);
  EXPECT_LT(RightArmAngle(), 20.f);
}

TEST_F(AnimatorTest, ThrowSwingsTheArmAndReturnsToTheBaseState) {
  anim->SetBool("Victory", true);
  Frames(5);
  anim->SetTrigger("Throw");
  Frames(1);
  EXPECT_EQ(anim->state(), Animator::State::Throw);
  Seconds(Animator::kThrowLength * 0.35f);
  // Wound up behind the head: the arm points up and back (-z).
  const Vector3 hand = parts.rig.armRight->localRotation() * Vec3::down;
  EXPECT_GT(hand.y, 0.5f);
  EXPECT_LT(hand.z, 0.f);
  // Together with the first wait this is 1.35 clip lengths, so the throw is over. Victory was
  // never cleared and is therefore the state to return to.
  Seconds(Animator::kThrowLength);
  EXPECT_EQ(anim->state(), Animator::State::Victory);
}

TEST_F(AnimatorTest, StopsWithTimeScaleZeroAndWhenDisabled) {
  anim->SetTrigger("Jump");
  Frames(3);
  const float t = anim->stateTime();
  Time::SetTimeScale(0.f);
  Frames(10);
  EXPECT_FLOAT_EQ(anim->stateTime(), t);
  // Normal time is restored before any frame runs disabled, so the next check shows that disabling
  // alone holds stateTime at t. The scale is also global and would otherwise stay at zero.
  Time::SetTimeScale(1.f);
  anim->SetEnabled(false);
  Frames(10);
  EXPECT_FLOAT_EQ(anim->stateTime(), t);
  anim->SetEnabled(true);
  Frames(1);
  EXPECT_GT(anim->stateTime(), t);
}

TEST_F(AnimatorTest, CreatureBobsHarderWhileRunning) {
  GameObject& creature = Make("Chick");
  GameObject& model = Make("Model", &creature.transform());
  auto& a = creature.AddComponent<Animator>();
  a.BindCreature(model.transform());
  float idleLift = 0.f, idleStretch = 0.f;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    // Starting from 0, this records upward movement only; a dip below the origin would not show.
    idleLift = std::fmax(idleLift, model.transform().localPosition().y);
    // Squashing counts like stretching: a scale of 0.97 gives 0.03.
    idleStretch = std::fmax(idleStretch, std::fabs(model.transform().localScale().y - 1.f));
  }
  EXPECT_EQ(a.state(), Animator::State::Idle);
  EXPECT_LT(idleLift, 1e-4f);  // idle breathes in place
  EXPECT_GT(idleStretch, 0.02f);
  a.SetBool("Run", true);
  float runLift = 0.f;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    runLift = std::fmax(runLift, model.transform().localPosition().y);
  }
  EXPECT_EQ(a.state(), Animator::State::Run);
  EXPECT_GT(runLift, 0.1f);
  // Figure-only triggers do nothing to a creature.
  a.SetTrigger("Jump");
  Frames(1);
  EXPECT_EQ(a.state(), Animator::State::Run);
}

// Still legs keep their pose without being worked out again each frame; a
// bone turned from outside meanwhile is put back at the next step, still or
// swaying alike.
TEST_F(AnimatorTest, EveryBoneIsPosedEachStepEvenAfterATurnFromOutside) {
  Frames(3);
  ASSERT_EQ(anim->state(), Animator::State::Idle);
  const Quaternion still = parts.rig.legLeft->localRotation();
  EXPECT_EQ(still, Identity()) << "idle legs hang straight";
  const Quaternion askew = Euler(30.f, 10.f, 5.f);
  for (Transform* bone : {parts.rig.legLeft, parts.rig.legRight, parts.rig.torso}) {
    bone->SetLocalRotation(askew);
    Frames(1);
    EXPECT_LT(Angle(bone->localRotation(), Identity()), 5.f) << bone->gameObject().name();
  }
  EXPECT_EQ(parts.rig.legLeft->localRotation(), still);
  EXPECT_EQ(parts.rig.legRight->localRotation(), still);
}

// A figure whose group the cull left out of view is not posed; it takes
// the pose of the moment in the frame it comes into view (the cull of that
// very frame), when its places are read for a state check, and when its
// animator is switched off in play.
TEST_F(AnimatorViewTest, AFigureOutOfViewIsPosedWhenSeenOrWhenItsPlacesAreRead) {
  Frames(30);
  ASSERT_FALSE(grouped.renderer->isVisible());
  ASSERT_TRUE(twin.renderer->isVisible());
  ASSERT_EQ(grouped.animator->stateTime(), twin.animator->stateTime());
  EXPECT_FALSE(SamePose(grouped, twin)) << "nothing posed the figure out of view";

  group->transform().SetPosition({2.f, 0.f, 10.f});
  Frames(1);
  ASSERT_TRUE(grouped.renderer->isVisible());
  EXPECT_TRUE(SamePose(grouped, twin)) << "seen in this frame, drawn in this frame's pose";
  Frames(10);
  EXPECT_TRUE(SamePose(grouped, twin));

  group->transform().SetPosition(kOutOfView);
  Frames(20);
  ASSERT_FALSE(grouped.renderer->isVisible());
  EXPECT_FALSE(SamePose(grouped, twin));
  StateCheck::Take(scene(), 1);
  EXPECT_TRUE(SamePose(grouped, twin)) << "a state check reads the pose the figure shows";

  Frames(7);
  EXPECT_FALSE(SamePose(grouped, twin));
  grouped.animator->SetEnabled(false);
  EXPECT_TRUE(SamePose(grouped, twin)) << "switched off, it keeps the pose of its last step";
}

// A copy of a figure shows its leader's pose, whatever it played before
// and whatever it is told; unfollowed it plays its own clips again. A
// leader that goes, or a ring of followers, leaves each one playing its own.
TEST_F(AnimatorTest, AFollowerShowsItsLeadersPoseAndNothingOfItsOwn) {
  Frames(17);
  FigureParts copy = Figure::Build(Make("Copy"), material);
  Frames(11);
  ASSERT_FALSE(SamePose(copy, parts)) << "started at other times, the two sway apart";
  copy.animator->Follow(anim);
  EXPECT_EQ(copy.animator->following(), anim);
  Frames(1);
  EXPECT_TRUE(SamePose(copy, parts));
  anim->SetTrigger("Jump");
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    EXPECT_EQ(copy.animator->state(), Animator::State::Jump);
    EXPECT_EQ(copy.animator->stateTime(), anim->stateTime());
    ASSERT_TRUE(SamePose(copy, parts)) << "frame " << i;
  }
  // Its own trigger starts nothing and is gone after the step, as any.
  copy.animator->SetTrigger("Throw");
  Frames(1);
  EXPECT_FALSE(copy.animator->IsTriggerSet(Animator::StringToHash("Throw")));
  EXPECT_TRUE(SamePose(copy, parts));
  Seconds(1.f);
  ASSERT_EQ(anim->state(), Animator::State::Idle);
  copy.animator->Follow(nullptr);
  Frames(1);
  EXPECT_EQ(copy.animator->state(), Animator::State::Idle) << "the throw told while following stays untold";
  copy.animator->SetTrigger("Jump");
  Frames(1);
  EXPECT_EQ(copy.animator->state(), Animator::State::Jump);
  EXPECT_EQ(anim->state(), Animator::State::Idle);

  // A leader that goes leaves its followers to themselves.
  GameObject& otherRoot = Make("Other");
  FigureParts other = Figure::Build(otherRoot, material);
  copy.animator->Follow(other.animator);
  Frames(2);
  EXPECT_TRUE(SamePose(copy, other));
  scene().DestroyImmediate(otherRoot);
  EXPECT_EQ(copy.animator->following(), nullptr);
  Frames(2);
  EXPECT_EQ(copy.animator->state(), Animator::State::Jump);

  // Following one's own follower would leave nobody to play.
  copy.animator->Follow(anim);
  anim->Follow(copy.animator);
  EXPECT_EQ(anim->following(), nullptr);
  const float t = anim->stateTime();
  Frames(2);
  EXPECT_GT(anim->stateTime(), t);
  EXPECT_TRUE(SamePose(copy, parts));
}
