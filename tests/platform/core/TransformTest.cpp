#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

using TransformTest = TestSupport::EngineFixture;

TEST_F(TransformTest, LeftHandedYUpFrame) {
  auto& t = Make("t").transform();
  t.SetRotation(Euler(0, 90, 0));
  ExpectNear(t.forward(), Vec3::right);  // positive about up turns forward towards right
  ExpectNear(t.right(), Vec3::back);
  EXPECT_NEAR(SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.f, 1e-4f);
  t.SetRotation(Euler(90, 0, 0));
  ExpectNear(t.forward(), Vec3::down);
  ExpectNear(LookRotation(Vec3::left) * Vec3::forward, Vec3::left);
  ExpectNear(EulerAngles(Euler(10, 20, 30)), Vector3(10, 20, 30));
}

TEST_F(TransformTest, WorldValuesFollowTheParentLazily) {
  auto& parent = Make("p").transform();
  auto& child = Make("c", &parent).transform();
  child.SetLocalPosition({0, 0, 2});
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  ExpectNear(child.position(), {14, 0, 0});
  EXPECT_NEAR(child.lossyScale().x, 2.f, 1e-5f);
  ExpectNear(child.InverseTransformPoint(child.position()), Vec3::zero);
  ExpectNear(parent.TransformPoint({0, 0, 1}), {12, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsOrMovesTheWorldPose) {
  auto& a = Make("a").transform();
  auto& b = Make("b").transform();
  auto& c = Make("c").transform();
  a.SetPosition({5, 0, 0});
  b.SetPosition({0, 0, 7});
  b.SetRotation(Euler(0, 180, 0));
  c.SetPosition({1, 2, 3});
  c.SetParent(&b, true);
  ExpectNear(c.position(), {1, 2, 3});
  c.SetParent(&a, false);  // local values kept, world moves with the new parent
  ExpectNear(c.localPosition(), {-1, 2, 4});
  ExpectNear(c.position(), {4, 2, 4});
  c.SetParent(nullptr, true);
  ExpectNear(c.position(), {4, 2, 4});
  EXPECT_EQ(a.childCount(), 0);
  a.SetParent(&c);
  c.SetParent(&a);  // would make a cycle: refused
  EXPECT_EQ(c.parent(), nullptr);
}

}  // namespace
