#include <gtest/gtest.h>

#include "PhysicsKit.h"
#include "platform/physics/WorldShape.h"

using namespace Platform;
using namespace PhysicsKit;

namespace {

class Solver : public PhysicsFixture {
 protected:
  static float Gap(const Collider& a, const Collider& b) {
    return WorldShape::Separation(a.ComputeWorldShape(), b.ComputeWorldShape()).separation;
  }
};

struct RunCase {
  float speed;
  float yaw;
};

class CapsuleIntoTurnedBox : public Solver, public ::testing::WithParamInterface<RunCase> {};

// A dasher-like capsule running at the face of a turned wall is stopped at
// the surface, told so once with the face's normal, and keeps only the part
// of its velocity along the face.
TEST_P(CapsuleIntoTurnedBox, StopsAtTheSurfaceWithTheFaceNormal) {
  const RunCase k = GetParam();
  auto& wall = Box("wall", {0, 1, 0}, {1, 2, 8}, k.yaw);
  auto& capsule = Capsule("dasher", {-2, 1, 0}, 0.5f, 2.f);
  auto& rb = Body(capsule);
  rb.SetFreezeRotation(true);
  rb.SetVelocity({k.speed, 0, 0});
  auto& ears = Listen(capsule);
  // The face the capsule runs at, pointing out of the wall towards it.
  const Vector3 faceNormal = wall.transform().rotation() * Vector3{-1, 0, 0};
  auto height = [&] { return glm::dot(capsule.transform().position() - wall.transform().position(), faceNormal); };

  int toldAt = -1;
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    // Never into the wall: the centre stays a radius off the face.
    ASSERT_GT(height(), 0.5f + 0.5f - 1e-4f) << "step " << i;
    if (toldAt < 0 && !log.empty()) {
      toldAt = i;
      ASSERT_EQ(log, Log{"dasher.CollisionEnter(wall)"});
      // At the step it is told, it stands at the surface and no longer heads into it.
      EXPECT_NEAR(Gap(capsule, wall), 0.f, 1e-4f);
      EXPECT_NEAR(glm::dot(rb.velocity(), faceNormal), 0.f, 1e-4f);
    }
  }
  ASSERT_GE(toldAt, 0);
  ASSERT_EQ(ears.last.contactCount, 1);
  const ContactPoint& cp = ears.last.GetContact(0);
  EXPECT_TRUE(VectorEquals(cp.normal, faceNormal)) << cp.normal.x << "," << cp.normal.y << "," << cp.normal.z;
  EXPECT_NEAR(wall.transform().InverseTransformPoint(cp.point).x, -0.5f, 1e-3f);
  EXPECT_EQ(cp.thisCollider, &capsule);
  EXPECT_EQ(cp.otherCollider, &wall);
  // Only the part along the face is left.
  EXPECT_NEAR(glm::length(rb.velocity()), k.speed * std::fabs(std::sin(k.yaw * Mathf::Deg2Rad)), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, CapsuleIntoTurnedBox,
                         ::testing::Values(RunCase{1.f, 0.f}, RunCase{5.f, 30.f}, RunCase{10.f, -30.f},
                                           RunCase{20.f, 0.f}, RunCase{20.f, 30.f}, RunCase{20.f, -50.f}),
                         [](const auto& p) {
                           return "Speed" + std::to_string(static_cast<int>(p.param.speed)) + "Yaw" +
                                  (p.param.yaw < 0 ? "Minus" : "") +
                                  std::to_string(static_cast<int>(std::fabs(p.param.yaw)));
                         });

TEST_F(Solver, AFastSmallBallDoesNotPassAThinWall) {
  auto& wall = Box("wall", {0, 0, 0}, {0.05f, 4, 4});
  auto& ball = Sphere("ball", {-3, 0, 0}, 0.1f);
  auto& rb = Body(ball);
  rb.SetVelocity({60, 0, 0});  // 1.2 units per step, twelve radii
  Frames(10);
  EXPECT_LT(ball.transform().position().x, 0.f);
  EXPECT_NEAR(Gap(ball, wall), 0.f, 1e-4f);
  (void)wall;
}

TEST_F(Solver, TwoDynamicBodiesShareTheWayOut) {
  auto& left = Sphere("left", {-2, 0, 0}, 0.5f);
  auto& right = Sphere("right", {2, 0, 0}, 0.5f);
  auto& a = Body(left);
  auto& b = Body(right);
  a.SetVelocity({3, 0, 0});
  b.SetVelocity({-3, 0, 0});
  Frames(40);
  EXPECT_NEAR(Gap(left, right), 0.f, 1e-4f);
  EXPECT_NEAR(left.transform().position().x, -right.transform().position().x, 1e-4f);
  EXPECT_TRUE(VectorEquals(a.velocity(), Vec3::zero));
  EXPECT_TRUE(VectorEquals(b.velocity(), Vec3::zero));
}

TEST_F(Solver, AKinematicBodyPushesADynamicOneButIsNotPushed) {
  auto& pusher = Box("pusher", {-3, 0, 0}, {1, 1, 1});
  auto& kinematic = Body(pusher, true);
  auto& ball = Sphere("ball", {0, 0, 0}, 0.5f);
  Body(ball);
  for (int i = 1; i <= 20; ++i) {
    kinematic.MovePosition({-3.f + 0.2f * static_cast<float>(i), 0, 0});
    Frames(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 1.f, 1e-5f);
  EXPECT_NEAR(ball.transform().position().x, 2.f, 1e-4f);  // pushed ahead, touching
}

TEST_F(Solver, TriggersAndIgnoredLayersDoNotStopABody) {
  auto& zone = Box("zone", {0, 0, 0}, {1, 4, 4}, 0.f, /*trigger*/ true);
  auto& ghostWall = Box("ghost", {3, 0, 0}, {1, 4, 4});
  ghostWall.gameObject().SetLayer(9);
  auto& ball = Sphere("ball", {-3, 0, 0}, 0.5f);
  ball.gameObject().SetLayer(8);
  Physics::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  auto& rb = Body(ball);
  rb.SetVelocity({10, 0, 0});
  Frames(100);  // 20 units
  EXPECT_NEAR(ball.transform().position().x, 17.f, 1e-3f);
  EXPECT_TRUE(VectorEquals(rb.velocity(), {10, 0, 0}));
  Physics::IgnoreLayerCollision(8, 9, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
  (void)zone;
}

TEST_F(Solver, AFrozenBodyKeepsItsRotation) {
  auto& a = Sphere("a", {0, 0, 0}, 0.5f);
  auto& b = Sphere("b", {10, 0, 0}, 0.5f);
  auto& free = Body(a);
  auto& frozen = Body(b);
  frozen.SetFreezeRotation(true);
  free.SetAngularVelocity({0, Mathf::PI, 0});  // half a turn a second
  frozen.SetAngularVelocity({0, Mathf::PI, 0});
  Frames(25);  // half a second: a quarter turn
  EXPECT_NEAR(Angle(free.rotation(), Identity()), 90.f, 0.1f);
  EXPECT_NEAR(Angle(frozen.rotation(), Identity()), 0.f, 1e-3f);
}

TEST_F(Solver, AttachedBodyFollowsTheHierarchy) {
  auto& root = At("root", {0, 0, 0});
  auto& child = At("child", {0, 0, 0}, &root.transform());
  auto& sensor = child.AddComponent<SphereCollider>();
  EXPECT_EQ(sensor.attachedRigidbody(), nullptr);
  auto& rb = root.AddComponent<Rigidbody>();
  EXPECT_EQ(sensor.attachedRigidbody(), &rb);
  auto& own = child.AddComponent<Rigidbody>();
  EXPECT_EQ(sensor.attachedRigidbody(), &own);
  Scene::Destroy(&own);
  Frames(1);
  EXPECT_EQ(sensor.attachedRigidbody(), &rb);
  rb.SetVelocity({5, 0, 0});
  Frames(10);
  EXPECT_NEAR(sensor.transform().position().x, 1.f, 1e-4f);  // the body moves its child collider
}

}  // namespace
