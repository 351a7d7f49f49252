#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"
#include "platform/render/Figure.h"

using namespace Platform;

namespace {

class AnimatorTest : public RenderFixture {
 protected:
  void SetUp() override {
    GameObject& root = Make("Leader");
    parts = Figure::Build(root, material, {1.f, 0.5f, 0.2f, 1.f});
    anim = parts.animator;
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
  Frames(2);
  EXPECT_EQ(anim->state(), Animator::State::Idle);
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
    idleLift = std::fmax(idleLift, model.transform().localPosition().y);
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

// A bone the pose holds still (the legs while idle, the leaning torso while
// running) and that something else turned is turned back on the next step.
TEST_F(AnimatorTest, AHeldBoneTurnedFromOutsideIsPosedAgainOnTheNextStep) {
  struct Case {
    const char* name;
    bool running;
    Transform* FigureRig::*bone;
  };
  const Case cases[] = {
      {"left leg, idle", false, &FigureRig::legLeft},
      {"right leg, idle", false, &FigureRig::legRight},
      {"torso, running", true, &FigureRig::torso},
  };
  for (const Case& c : cases) {
    anim->SetBool("Run", c.running);
    Frames(30);  // past the blend into the state
    Transform& bone = *(parts.rig.*c.bone);
    const Quaternion held = bone.localRotation();
    Frames(1);
    ASSERT_EQ(bone.localRotation(), held) << c.name << ": the pose holds this bone still";
    bone.SetLocalRotation(Euler(40.f, 10.f, 0.f));
    Frames(1);
    EXPECT_EQ(bone.localRotation(), held) << c.name;
  }
}
