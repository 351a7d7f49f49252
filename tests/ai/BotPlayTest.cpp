#include <gtest/gtest.h>

#include <string>

#include "../platform/nav/NavTestSupport.h"
#include "ai/AISettingsBlock.h"
#include "ai/AbstractAI.h"
#include "closed_space/Layers.h"
#include "dashers/Dasher.h"
#include "levels/Masks.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/PathFinder.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "support/DasherWorld.h"
#include "support/TestFood.h"

using Dashers::Dasher;
using Platform::Vector3;

namespace {

// One bot on the shipped tree, alone with one thing, on the open ground
// south of the test arena's wall, in a 40 by 40 arena that wraps: what a
// player sees a bot do with it. The other dasher stands where it is put.
class BotPlayTest : public TestSupport::DasherWorld {
 protected:
  BotPlayTest() {
    MaskUtil::Masks::Consumable = ClosedSpace::Layers::Consumable;
    MaskUtil::Masks::DasherOnly = ClosedSpace::Layers::DasherOnly;
    MaskUtil::Masks::RealZones = ClosedSpace::Layers::RealZones;
    MaskUtil::Masks::Teleporters = ClosedSpace::Layers::Teleporters;
    Platform::PathFinder::AddGraphs(NavTest::TestArenaBytes());
    Arena(40.f);
  }
  // Wandering off: a bot left to itself stands, so whatever it does comes
  // from what it sees.
  Dasher& Bot(const Vector3& pos, int mass) {
    Dasher& d = Spawn(false, pos, mass);
    AI::AISettingsBlock still;
    still.WanderingEnabled = false;
    dynamic_cast<AI::AbstractAI*>(d._ai)->ApplySettings(still);
    d.EnableControl();
    return d;
  }
  TestSupport::TestFood& Food(const Vector3& pos, int mass) {
    auto& go = Make("Food");
    go.SetLayer(ClosedSpace::Layers::Food);
    go.transform().SetPosition(pos);
    go.AddComponent<Platform::SphereCollider>().SetRadius(0.5f);
    auto& food = go.AddComponent<TestSupport::TestFood>();
    food.mass = mass;
    Platform::Physics::SyncTransforms();
    return food;
  }
  // Distance from the bot to the other dasher or its copy, whichever is nearer.
  static float Apart(Dasher& bot, Dasher& other) {
    Vector3 d = other.GetNearestAvatarFor(bot.Position()).position() - bot.Position();
    d.y = 0.f;
    return glm::length(d);
  }
};

TEST_F(BotPlayTest, ABotEatsFoodItCanReach) {
  Dasher& bot = Bot(Vector3(-10.f, 0.f, -16.f), 5);
  TestSupport::TestFood& food = Food(Vector3(-4.f, 0.f, -15.f), 2);
  Seconds(4.f);
  EXPECT_EQ(food.consumed, 1);
  EXPECT_EQ(bot.Mass(), 7);
}

// Edible or dangerous, the other dasher counts where the bot sees it: near
// the edge that is the copy across it.
TEST_F(BotPlayTest, ABotChasesAndEatsASmallerDasherAndFleesABiggerOneEdgesIncluded) {
  struct Case {
    const char* what;
    Vector3 bot, other;
    int otherMass;
  };
  const Case cases[] = {
      {"a smaller one five units east", {-10.f, 0.f, -16.f}, {-5.f, 0.f, -16.f}, 2},
      {"a smaller one across the east edge", {16.5f, 0.f, -16.f}, {-18.f, 0.f, -16.f}, 2},
      {"a bigger one four units east", {-10.f, 0.f, -16.f}, {-6.f, 0.f, -16.f}, 30},
      {"a bigger one across the east edge", {16.5f, 0.f, -16.f}, {-18.f, 0.f, -16.f}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dasher& other = Spawn(false, c.other, c.otherMass);
    Dasher& bot = Bot(c.bot, 10);
    Frames(2);
    ASSERT_NEAR(other.Position().x, c.other.x, 1e-3f) << "stays where it was put";
    const float before = Apart(bot, other);
    ASSERT_LT(before, 7.f) << "within sight";
    Seconds(4.f);
    if (c.otherMass < 10) {
      EXPECT_FALSE(other.CanBeConsumed()) << "eaten";
      EXPECT_GT(bot.Mass(), 10) << "and grew";
    } else {
      EXPECT_TRUE(bot.CanBeConsumed()) << "got away";
      EXPECT_GT(Apart(bot, other), 7.f) << "out of the bigger one's reach, from " << before;
    }
    for (Dasher* d : {&bot, &other}) d->Decommission();
    Frames(2);
  }
}

}  // namespace
