/*
 * Checks that calls the physics world cannot honour leave its state alone and log a warning each.
 * One test steps the world from inside a trigger callback, the other passes layer numbers beyond
 * the collision matrix. Both hold a LogCapture while the calls run, then compare its exact texts,
 * their level and the state left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsKit.h"
#include "platform/log/LogCapture.h"

namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Events = std::vector<std::string>;

std::vector<std::string> Said(const LogCapture& capture) {
  std::vector<std::string> out;
  for (const auto& e : capture.Entries()) out.push_back(e.text);
  return out;
}

// Steps the world again from inside its own trigger callback.
class Restepper : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(Restepper, Platform::Behaviour)
  void OnTriggerEnter(Platform::Collider&) override { Platform::PhysicsWorld::Current()->Step(0.02f); }
};

using PhysicsMisuse = PhysicsKit::PhysicsFixture;

TEST_F(PhysicsMisuse, SteppingFromACallbackIsIgnoredAndHeard) {
  auto& sensor = Sphere("sensor", {0, 0, 0}, 1, true);
  auto& food = Sphere("food", {0.9f, 0, 0}, 0.3f);
  Body(sensor, true);
  Body(food).SetVelocity({1.f, 0.f, 0.f});
  Listen(sensor);
  Listen(food);
  sensor.gameObject().AddComponent<Restepper>();
  LogCapture heard;
  Frames(1);
  // One step's events, each once, and one step's travel: the inner step did nothing.
  EXPECT_EQ(Take(), (Events{"sensor.TriggerEnter(food)", "food.TriggerEnter(sensor)"}));
  // One step of 0.02 at speed 1 takes the food from 0.9 to 0.92; a nested step that ran would have
  // left it at 0.94.
  EXPECT_NEAR(food.transform().position().x, 0.92f, 1e-4f);
  EXPECT_EQ(Said(heard), Events{"PhysicsWorld:: Step called from a physics callback; ignored"});
  EXPECT_EQ(heard.Count(LogLevel::Warning), 1);
  Frames(1);
  EXPECT_EQ(Take(), Events{});
}

TEST_F(PhysicsMisuse, LayersOutsideTheMatrixChangeNothingAndAreHeard) {
  LogCapture heard;
  Platform::Physics::IgnoreLayerCollision(32, 0);
  Platform::Physics::IgnoreLayerCollision(0, -1, true);
  EXPECT_FALSE(Platform::Physics::GetIgnoreLayerCollision(40, 0));
  EXPECT_EQ(Said(heard),
            (Events{"PhysicsWorld:: IgnoreLayerCollision(32, 0): layers run from 0 to 31; ignored",
                    "PhysicsWorld:: IgnoreLayerCollision(0, -1): layers run from 0 to 31; ignored",
                    "PhysicsWorld:: GetIgnoreLayerCollision(40, 0): layers run from 0 to 31; answered false"}));
  EXPECT_EQ(heard.Count(LogLevel::Warning), 3);
  // Emptied so that the last check covers only the loop below: reads of layers 0 to 31 must log
  // nothing, and no refused call may have set a cell.
  heard.Clear();
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b) EXPECT_FALSE(Platform::Physics::GetIgnoreLayerCollision(a, b)) << a << " " << b;
  EXPECT_TRUE(heard.Entries().empty());
}

}  // namespace
