// The step keeps short lists and skips work it can prove would change
// nothing: these cases are the ones where such a shortcut would go stale.
#include <gtest/gtest.h>

#include <array>

#include "PhysicsKit.h"
#include "platform/core/Scene.h"

using namespace Platform;
using namespace PhysicsKit;

namespace {

class StepShortcuts : public PhysicsFixture {
 protected:
  // How many colliders of the mask the world holds at p (a point query).
  int Held(const Vector3& p, int mask) {
    std::array<Collider*, 8> hits{};
    return world().OverlapSphere(p, 0.f, hits, mask);
  }
};

// Requested poses go through in the order the bodies were made, whatever the
// order of the requests: a child body placed after its parent stays where it
// was sent.
TEST_F(StepShortcuts, RequestedPosesFollowTheOrderTheBodiesWereMade) {
  auto& parent = At("parent", {0, 0, 0});
  auto& parentBody = parent.AddComponent<Rigidbody>();
  parentBody.SetIsKinematic(true);
  auto& child = At("child", {0, 0, 0}, &parent.transform());
  auto& childBody = child.AddComponent<Rigidbody>();
  childBody.SetIsKinematic(true);
  childBody.MovePosition({5, 0, 0});  // asked first, made last
  parentBody.MovePosition({1, 0, 0});
  Frames(1);
  EXPECT_TRUE(VectorEquals(parent.transform().position(), {1, 0, 0}));
  EXPECT_TRUE(VectorEquals(child.transform().position(), {5, 0, 0}));
}

// A pose asked of a body that is switched off waits until it is back; one
// asked before the body goes is dropped with it, and a body destroyed with a
// pose pending is forgotten.
TEST_F(StepShortcuts, ARequestedPoseWaitsForItsBodyAndGoesWithIt) {
  auto& a = At("a", {0, 0, 0});
  auto& bodyA = a.AddComponent<Rigidbody>();
  bodyA.SetIsKinematic(true);
  a.SetActive(false);
  bodyA.MovePosition({2, 0, 0});
  Frames(1);
  EXPECT_TRUE(VectorEquals(a.transform().position(), {0, 0, 0}));
  a.SetActive(true);
  Frames(1);
  EXPECT_TRUE(VectorEquals(a.transform().position(), {2, 0, 0}));

  bodyA.MovePosition({4, 0, 0});
  a.SetActive(false);
  a.SetActive(true);
  Frames(1);
  EXPECT_TRUE(VectorEquals(a.transform().position(), {2, 0, 0}));

  auto& b = At("b", {0, 0, 0});
  auto& bodyB = b.AddComponent<Rigidbody>();
  bodyB.MovePosition({3, 0, 0});
  scene().DestroyImmediate(b);
  Frames(1);  // the sanitizers hear a step that still reaches it
  bodyA.MovePosition({6, 0, 0});
  Frames(1);
  EXPECT_TRUE(VectorEquals(a.transform().position(), {6, 0, 0}));
}

// Only bodies that are not kinematic move by their velocity, however often
// and whenever (on or off) that changes.
TEST_F(StepShortcuts, TheVelocityMovesABodyOnlyWhileItIsNotKinematic) {
  auto& ball = Sphere("ball", {0, 0, 0}, 0.5f);
  auto& rb = Body(ball);
  rb.SetVelocity({1, 0, 0});
  auto x = [&] { return ball.transform().position().x; };
  Frames(10);  // 0.2 s
  EXPECT_NEAR(x(), 0.2f, 1e-5f);
  rb.SetIsKinematic(true);
  Frames(10);
  EXPECT_NEAR(x(), 0.2f, 1e-5f);
  rb.SetIsKinematic(false);
  rb.SetIsKinematic(true);
  rb.SetIsKinematic(false);
  Frames(10);
  EXPECT_NEAR(x(), 0.4f, 1e-5f);
  ball.gameObject().SetActive(false);
  rb.SetIsKinematic(true);
  ball.gameObject().SetActive(true);
  Frames(10);
  EXPECT_NEAR(x(), 0.4f, 1e-5f);
  ball.gameObject().SetActive(false);
  rb.SetIsKinematic(false);
  ball.gameObject().SetActive(true);
  Frames(10);
  EXPECT_NEAR(x(), 0.6f, 1e-5f);
}

// A sensor carried by a body that a wall stops is placed where the push
// left the body, not where its velocity would have taken it.
TEST_F(StepShortcuts, ABodysSensorIsPlacedWhereThePushLeftIt) {
  constexpr int kSensorLayer = 5;
  Box("wall", {2.5f, 0, 0}, {1, 4, 4});
  auto& ball = Sphere("ball", {0, 0, 0}, 0.5f);
  auto& rb = Body(ball);
  auto& sensorGo = At("sensor", {0, 0, 0}, &ball.transform());
  sensorGo.SetLayer(kSensorLayer);
  auto& sensor = sensorGo.AddComponent<SphereCollider>();
  sensor.SetRadius(0.25f);
  sensor.SetIsTrigger(true);
  rb.SetVelocity({20, 0, 0});  // 0.4 a step: the fourth step would reach 1.6, into the wall
  Frames(4);
  ASSERT_NEAR(ball.transform().position().x, 1.5f, 1e-5f);
  const int mask = 1 << kSensorLayer;
  EXPECT_EQ(Held({1.74f, 0, 0}, mask), 1);  // within 0.25 of 1.5
  EXPECT_EQ(Held({1.8f, 0, 0}, mask), 0);   // within 0.25 of 1.6
  EXPECT_EQ(Held({1.26f, 0, 0}, mask), 1);
}

// A collider that leaves and a new one that takes its place in the world in
// the same frame: the old one's pairs end, the new one has only its own.
TEST_F(StepShortcuts, ACollidersPlaceTakenOverInOneFrameEndsItsPairs) {
  auto& sensor = Sphere("sensor", {0, 0, 0}, 1.f, true);
  Body(sensor, true);
  auto& food = Sphere("food", {1.2f, 0, 0}, 0.5f);
  Listen(sensor);
  Listen(food);
  Frames(2);
  ASSERT_EQ(Take(), (Log{"sensor.TriggerEnter(food)", "food.TriggerEnter(sensor)"}));
  food.SetEnabled(false);
  auto& other = Sphere("other", {9, 0, 0}, 0.5f);
  Listen(other);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"sensor.TriggerExit(food)", "food.TriggerExit(sensor)"}));
  other.transform().SetPosition({-1.2f, 0, 0});
  food.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"sensor.TriggerEnter(food)", "food.TriggerEnter(sensor)", "sensor.TriggerEnter(other)",
                         "other.TriggerEnter(sensor)"}));
  Frames(1);
  EXPECT_EQ(Take(), Log{});
}

}  // namespace

// A body carried across the arena's wrapping edge between steps (a
// teleporter writes its transform) is stopped by a wall where it lands, in the
// very step after the jump.
TEST_F(StepShortcuts, ABodyCarriedAcrossTheEdgeMeetsTheWallWhereItLands) {
  Box("wall", {2.5f, 0, 0}, {1, 4, 4});
  auto& ball = Sphere("ball", {-40, 0, 0}, 0.5f);
  auto& rb = Body(ball);
  Frames(2);
  ball.transform().SetPosition({1.3f, 0, 0});
  rb.SetVelocity({20, 0, 0});  // 0.4 a step: to 1.7 unless stopped at 1.5
  Frames(1);
  EXPECT_NEAR(ball.transform().position().x, 1.5f, 1e-5f);
}

// A still collider that changes its layer is found through its new one, from
// the side of a moving sensor that was made before it.
TEST_F(StepShortcuts, AStillColliderIsFoundThroughItsNewLayer) {
  constexpr int kHidden = 7;
  Physics::IgnoreLayerCollision(0, kHidden);
  auto& sensor = Sphere("sensor", {0, 0, 0}, 1.f, true);
  auto& rb = Body(sensor, true);
  GameObject& foodGo = At("food", {1.2f, 0, 0});
  foodGo.SetLayer(kHidden);  // before it joins
  auto& food = foodGo.AddComponent<SphereCollider>();
  food.SetRadius(0.5f);
  Listen(sensor);
  for (int i = 0; i < 3; ++i) {  // the sensor keeps moving, the food keeps still
    rb.MovePosition({0, 0, 0.01f * static_cast<float>(i + 1)});
    Frames(1);
  }
  EXPECT_EQ(Take(), Log{});
  foodGo.SetLayer(0);
  rb.MovePosition({0, 0, 0.05f});
  Frames(1);
  EXPECT_EQ(Take(), Log{"sensor.TriggerEnter(food)"});
  Physics::IgnoreLayerCollision(0, kHidden, false);
}

// Moves whatever enters its trigger by a fixed offset, as the arena's edge
// does.
class Carrier : public Behaviour {
 public:
  DASHERS_COMPONENT(Carrier, Behaviour)
  Vector3 offset{0.f};
  void OnTriggerEnter(Collider& other) override {
    other.transform().SetPosition(other.transform().position() + offset);
  }
};

// A kinematic sensor carried away by a pair's callback (after the step
// searched its pairs) is found where it landed in the next step.
TEST_F(StepShortcuts, ASensorCarriedByACallbackIsFoundWhereItLands) {
  auto& edge = Box("edge", {0, 0, 0}, {1, 4, 4}, 0.f, /*trigger*/ true);
  edge.gameObject().AddComponent<Carrier>().offset = {-30, 0, 0};
  auto& far = Box("far", {-30, 0, 0}, {4, 4, 4}, 0.f, /*trigger*/ true);
  Listen(far);
  auto& runner = Sphere("runner", {-1.5f, 0, 0}, 0.5f, true);
  Body(runner, true).MovePosition({-0.5f, 0, 0});  // into the edge
  Frames(1);
  ASSERT_NEAR(runner.transform().position().x, -30.5f, 1e-4f);
  Frames(1);
  EXPECT_EQ(Take(), Log{"far.TriggerEnter(runner)"});
  (void)far;
}

// Two colliders on one transform both follow it.
TEST_F(StepShortcuts, CollidersSharingATransformBothFollowIt) {
  auto& sensor = Sphere("sensor", {5, 0, 0}, 1.f, true);
  Body(sensor, true);
  Listen(sensor);
  GameObject& pair = At("pair", {0, 0, 0});
  pair.AddComponent<SphereCollider>().SetRadius(0.5f);
  pair.AddComponent<BoxCollider>().SetSize({1, 1, 1});
  Frames(2);
  EXPECT_EQ(Take(), Log{});
  pair.transform().SetPosition({5, 0, 0});
  Frames(1);
  EXPECT_EQ(Take(), (Log{"sensor.TriggerEnter(pair)", "sensor.TriggerEnter(pair)"}));
}

// The step reads and clears only its own change bit: the cull still sees
// the move it made.
TEST_F(StepShortcuts, TheStepLeavesTheOtherWatchersTheirBits) {
  auto& ball = Sphere("ball", {0, 0, 0}, 0.5f);
  Body(ball).SetVelocity({1, 0, 0});
  auto& post = Sphere("post", {9, 0, 0}, 0.5f);
  Transform* moved[] = {&ball.transform(), &post.transform()};
  Frames(1);
  for (Transform* t : moved) {  // the cull looks
    Transform::changeFlags()[t->changeSlot(Transform::kCullWatcher)] &=
        static_cast<std::uint8_t>(~Transform::kCullWatcher);
    (void)t->position();
  }
  post.transform().SetPosition({9, 0, 1});  // the game moves the post, the step the ball
  Frames(1);
  for (Transform* t : moved) EXPECT_NE(Transform::changeFlags()[t->changeSlot(0)] & Transform::kCullWatcher, 0);
}

// A still trigger made solid stops a body in the very next step, and a
// solid one made a trigger lets it through.
TEST_F(StepShortcuts, AStillColliderMadeSolidOrTriggerCountsAtOnce) {
  GameObject& gateGo = At("gate", {2.5f, 0, 0});
  gateGo.SetActive(false);  // it joins as a trigger
  auto& gate = gateGo.AddComponent<BoxCollider>();
  gate.SetSize({1, 4, 4});
  gate.SetIsTrigger(true);
  gateGo.SetActive(true);
  auto& ball = Sphere("ball", {0, 0, 0}, 0.5f);
  auto& rb = Body(ball);
  Frames(2);
  gate.SetIsTrigger(false);
  rb.SetVelocity({20, 0, 0});  // 0.4 a step: the fourth would reach 1.6
  Frames(4);
  EXPECT_NEAR(ball.transform().position().x, 1.5f, 1e-5f);
  gate.SetIsTrigger(true);
  rb.SetVelocity({20, 0, 0});
  Frames(1);
  EXPECT_NEAR(ball.transform().position().x, 1.9f, 1e-5f);
}
