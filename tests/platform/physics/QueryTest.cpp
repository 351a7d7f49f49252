/*
 * Checks the overlap, ray and line queries of Physics, first on small hand-placed scenes and then
 * against a plain search over several hundred random colliders. A test builds its colliders
 * through the fixture, runs a query and compares the count and the order of the hits: overlaps by
 * creation, rays by distance. Transform writes made once a collider exists reach the queries only
 * after a frame or SyncTransforms, while shape, layer and enabled changes are expected to count at
 * once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "PhysicsKit.h"
#include "platform/core/Random.h"

using namespace Platform;
using namespace PhysicsKit;

namespace {

class QueryTest : public PhysicsFixture {};

// Reads only the first n entries, because the count a query returns says how much of the buffer
// holds hits. n must not exceed the size of hits.
std::vector<std::string> Names(std::span<Collider*> hits, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(hits[static_cast<std::size_t>(i)]->gameObject().name());
  return out;
}

TEST_F(QueryTest, OverlapsComeInCreationOrderAndAShortBufferKeepsTheOldest) {
  // Made first although it stands farther out than "near", so the expected order can only come
  // from creation, not distance. Its near side is at 4 - 1 = 3, just touching the query sphere of
  // radius 3.
  Sphere("far", {4, 0, 0}, 1);
  Sphere("near", {1, 0, 0}, 1);
  Box("box", {0, 0, -3}, {2, 2, 2});
  Sphere("outside", {9, 0, 0}, 1);
  std::array<Collider*, 8> buf{};
  int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 3.f, buf);
  EXPECT_EQ(Names(buf, n), (std::vector<std::string>{"far", "near", "box"}));

  // Two slots for three overlaps: the count stops at the buffer's size and the last one created is
  // left out.
  std::array<Collider*, 2> small{};
  n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 3.f, small);
  EXPECT_EQ(Names(small, n), (std::vector<std::string>{"far", "near"}));

  // Three colliders overlap here, yet the result is 0: the count is of hits written, not of hits
  // there are.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 3.f, std::span<Collider*>{}), 0);
}

TEST_F(QueryTest, TouchingCountsAsOverlapping) {
  Box("box", {0, 0, 0}, {2, 2, 2});
  Sphere("ball", {5, 0, 0}, 1);
  std::array<Collider*, 4> buf{};
  // The box face is at x = 1. A sphere at 1.5 reaches it with radius 0.5, while 0.499 ends at
  // 1.001.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.5f, 0, 0}, 0.5f, buf), 1);       // touches the box face
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.5f, 0, 0}, 0.499f, buf), 0);     // a hair short
  // The second argument holds half extents: 2.5 plus and minus 1.5 spans 1 to 4, which meets the
  // box face at 1 and the ball's side at 5 - 1 = 4. With 1.49 a gap of 0.01 is left on both sides.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({2.5f, 0, 0}, {1.5f, 1, 1}, buf), 2);  // touches both
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({2.5f, 0, 0}, {1.49f, 1, 1}, buf), 0);
}

TEST_F(QueryTest, MasksTriggersAndWhatDoesNotTakePart) {
  auto& a = Sphere("a", {0, 0, 0}, 1);
  auto& b = Sphere("b", {0, 0, 1}, 1, /*trigger*/ true);
  auto& c = Sphere("c", {0, 0, -1}, 1);
  a.gameObject().SetLayer(3);
  b.gameObject().SetLayer(3);
  c.gameObject().SetLayer(5);
  std::array<Collider*, 4> buf{};
  struct Case {
    int mask;
    std::vector<std::string> expected;
  };
  for (const Case& k : {Case{LayerMask::GetMask({3}), {"a", "b"}}, Case{LayerMask::GetMask({5}), {"c"}},
                        Case{LayerMask::GetMask({3, 5}), {"a", "b", "c"}}, Case{LayerMask::Nothing, {}},
                        Case{LayerMask::Everything, {"a", "b", "c"}}, Case{LayerMask::GetMask({0, 4}), {}}}) {
    // All three spheres overlap this query, so the mask alone decides the result. The trigger "b"
    // is reported like a solid collider.
    int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.5f, buf, k.mask);
    EXPECT_EQ(Names(buf, n), k.expected) << "mask " << k.mask;
  }

  a.SetEnabled(false);
  c.gameObject().SetActive(false);
  int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.5f, buf);
  EXPECT_EQ(Names(buf, n), (std::vector<std::string>{"b"}));
  // Coming back must restore the old place in the order: "a" is first again, although "b" stayed
  // in the world all along.
  a.SetEnabled(true);
  c.gameObject().SetActive(true);
  n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.5f, buf);
  EXPECT_EQ(Names(buf, n), (std::vector<std::string>{"a", "b", "c"}));

  // A collider switched off around a query does not find itself.
  a.SetEnabled(false);
  // The mask keeps out "c", which touches this point from layer 5, so "b" is the only one left to
  // find.
  n = Physics::OverlapSphereNonAlloc(a.transform().position(), 0.1f, buf, LayerMask::GetMask({3}));
  a.SetEnabled(true);
  EXPECT_EQ(Names(buf, n), (std::vector<std::string>{"b"}));
}

TEST_F(QueryTest, OrientedBoxQueryFollowsItsRotation) {
  Sphere("east", {4, 0, 0}, 0.5f);
  Sphere("north", {0, 0, 4}, 0.5f);
  Sphere("diagonal", {3, 0, 3}, 0.5f);
  std::array<Collider*, 4> buf{};
  struct Case {
    float yaw;
    std::vector<std::string> expected;
  };
  // A long thin box along x, turned about up.
  for (const Case& k : {Case{0.f, {"east"}}, Case{90.f, {"north"}}, Case{45.f, {"diagonal"}}, Case{-45.f, {}}}) {
    // The yaw is negated because a positive turn about up takes +x towards -z. With 45 the box is
    // turned by -45 and its +x end points between +x and +z, where "diagonal" stands 4.24 away,
    // within the half length of 5. With -45 it runs through the two empty quarters.
    int n = Physics::OverlapBoxNonAlloc({0, 0, 0}, {5, 0.5f, 0.2f}, buf, Euler(0.f, -k.yaw, 0.f));
    EXPECT_EQ(Names(buf, n), k.expected) << "yaw " << k.yaw;
  }
}

TEST_F(QueryTest, RaysReportNearestFirstWithinLengthAndMask) {
  Box("wall", {10, 0, 0}, {1, 4, 4});
  Sphere("ball", {5, 0, 0}, 1);
  Sphere("zone", {2, 0, 0}, 1, /*trigger*/ true).gameObject().SetLayer(6);
  Sphere("aside", {5, 3, 0}, 1);

  std::array<RaycastHit, 8> hits{};
  // The front sides lie at 2 - 1 = 1, 5 - 1 = 4 and 10 - 0.5 = 9.5, and "aside" starts at y = 2,
  // above the ray. Distances are in world units, not in multiples of the direction: the zone is at
  // 1, not 0.5. Triggers are hit too.
  int n = Physics::RaycastNonAlloc({0, 0, 0}, {2, 0, 0}, hits);  // direction need not be unit
  ASSERT_EQ(n, 3);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "zone");
  EXPECT_EQ(hits[1].collider->gameObject().name(), "ball");
  EXPECT_EQ(hits[2].collider->gameObject().name(), "wall");
  EXPECT_NEAR(hits[0].distance, 1.f, 1e-5f);
  EXPECT_NEAR(hits[1].distance, 4.f, 1e-5f);
  EXPECT_NEAR(hits[2].distance, 9.5f, 1e-5f);
  EXPECT_TRUE(VectorEquals(hits[2].point, {9.5f, 0, 0}));
  EXPECT_TRUE(VectorEquals(hits[2].normal, {-1, 0, 0}));

  std::array<RaycastHit, 2> two{};
  // A short ray buffer keeps the nearest hits, not the oldest: the wall was created first and is
  // the one dropped.
  EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {1, 0, 0}, two), 2);
  EXPECT_EQ(two[1].collider->gameObject().name(), "ball");

  RaycastHit hit;
  // The inverted mask takes in every layer but 6, so the ray passes the zone and reports the ball
  // behind it.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.f, ~LayerMask::GetMask({6})));
  EXPECT_EQ(hit.collider->gameObject().name(), "ball");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 0.99f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));  // no direction

  // A line stops at its end; one starting inside the ball does not see it.
  ASSERT_TRUE(Physics::Linecast({3.5f, 0, 0}, {8.f, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "ball");
  EXPECT_FALSE(Physics::Linecast({3.5f, 0, 0}, {3.9f, 0, 0}));
  // Starts at the ball's centre, so the ball is skipped and the wall's face at 9.5 is the first
  // hit.
  ASSERT_TRUE(Physics::Linecast({5.f, 0, 0}, {12.f, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "wall");
  // A line without length hits nothing, even though this point lies on the ball's surface.
  EXPECT_FALSE(Physics::Linecast({4, 0, 0}, {4, 0, 0}));
}

TEST_F(QueryTest, QueriesSeeTransformWritesAfterTheStepOrASync) {
  auto& ball = Sphere("ball", {0, 0, 0}, 1);
  std::array<Collider*, 2> buf{};
  ball.transform().SetPosition({20, 0, 0});
  // The write alone is not enough: the query still works with the shape at the origin.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({20, 0, 0}, 0.5f, buf), 0);
  Physics::SyncTransforms();
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({20, 0, 0}, 0.5f, buf), 1);
  ball.transform().SetPosition({-20, 0, 0});
  Frames(1);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({-20, 0, 0}, 0.5f, buf), 1);
  // Shape changes count at once.
  ball.SetRadius(3.f);
  // The query covers x from -18 to -17. With radius 3 the ball reaches -17 and is hit; with the
  // old radius 1 it would end at -19. No step or sync comes between.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({-17.5f, 0, 0}, 0.5f, buf), 1);
}

TEST_F(QueryTest, WorldScaleAppliesToShapes) {
  auto& parent = At("parent", {0, 0, 0});
  parent.transform().SetLocalScale({1, 3, 2});
  GameObject& child = At("child", {0, 0, 0}, &parent.transform());
  child.transform().SetLocalPosition({1, 0, 0});
  auto& sphere = child.AddComponent<SphereCollider>();
  sphere.SetRadius(1.f);  // world radius 3 (largest axis)
  auto& capsule = At("capsule", {20, 0, 0}).AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.5f);
  capsule.SetHeight(2.f);
  capsule.transform().SetLocalScale({2, 2, 1});  // radius 1, height 4
  // Needed because the capsule's scale was set after its collider was added.
  Physics::SyncTransforms();
  std::array<Collider*, 2> buf{};
  // Radius 0 turns the query into a point test, so 2.9 and 3.1 bracket the sphere's world radius
  // of 3 and, further down, 1.9 and 2.1 bracket the capsule's half height of 2.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({1, 2.9f, 0}, 0.f, buf), 1);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({1, 3.1f, 0}, 0.f, buf), 0);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({20, 1.9f, 0}, 0.f, buf), 1);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({20, 2.1f, 0}, 0.f, buf), 0);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({20.9f, 0, 0}, 0.f, buf), 1);
  // The z extent is 1 although z is not scaled: the radius follows the larger of the x and z
  // scales, 0.5 * 2, and the height follows y.
  Bounds b = capsule.bounds();
  EXPECT_TRUE(VectorEquals(b.extents, {1, 2, 1}));
}

// Queries through the broadphase agree with testing every collider, for
// shapes of all sizes, on cell borders, beyond the grid and parked far away.
TEST_F(QueryTest, AgreesWithTestingEveryCollider) {
  // A fixed seed, so that a query number in a failure message can be met again on the next run.
  Random::InitState(7);
  std::vector<Collider*> all;
  for (int i = 0; i < 400; ++i) {
    const float x = Random::Range(-140.f, 140.f), z = Random::Range(-140.f, 140.f);
    Vector3 p{x, Random::Range(-2.f, 2.f), z};
    // Rounds to the nearest multiple of 4, so x = 13.3 becomes 12. Multiples of 9 are multiples of
    // 3 as well, so the colliders moved here are spheres.
    if (i % 9 == 0) p = {std::round(x / 4.f) * 4.f, 0.f, std::round(z / 4.f) * 4.f};  // on a cell corner
    if (i % 31 == 0) p = {2000.f, 2000.f, 2000.f};                                    // parked
    const char* name = "c";
    switch (i % 3) {
      // The bound of 40 applies only where i divides by both 3 and 50, at 0, 150 and 300; the
      // first of these is parked.
      case 0: all.push_back(&Sphere(name, p, Random::Range(0.1f, i % 50 == 0 ? 40.f : 3.f))); break;
      case 1:
        all.push_back(&Capsule(name, p, Random::Range(0.1f, 1.f), Random::Range(0.5f, 4.f)));
        all.back()->transform().SetRotation(Euler(Random::Range(0.f, 90.f), Random::Range(0.f, 360.f), 0.f));
        break;
      default:
        all.push_back(&Box(name, p, {Random::Range(0.1f, 6.f), Random::Range(0.1f, 3.f), Random::Range(0.1f, 6.f)},
                           Random::Range(0.f, 360.f)));
        break;
    }
  }
  Physics::SyncTransforms();
  // Room for every collider, so that no hit is cut off and the counts can be compared with the
  // full search.
  std::vector<Collider*> buf(all.size());
  std::vector<RaycastHit> rays(all.size());
  for (int q = 0; q < 300; ++q) {
    Vector3 c{Random::Range(-150.f, 150.f), Random::Range(-3.f, 3.f), Random::Range(-150.f, 150.f)};
    if (q % 25 == 0) c = {2000.f, 2000.f, 2000.f};
    const float r = Random::Range(0.f, 12.f);
    const Vector3 half{Random::Range(0.f, 8.f), Random::Range(0.f, 3.f), Random::Range(0.f, 8.f)};
    const Quaternion turn = Euler(Random::Range(-30.f, 30.f), Random::Range(0.f, 360.f), 0.f);
    const WorldShape sphere = WorldShape::Sphere(c, r), box = WorldShape::Box(c, turn, half);
    std::vector<Collider*> wantSphere, wantBox;
    for (Collider* col : all) {
      // The expected lists come from testing the colliders one by one in creation order, so they
      // need no sorting, and comparing whole vectors checks the order of the hits too.
      const WorldShape s = col->ComputeWorldShape();
      if (WorldShape::Overlaps(s, sphere)) wantSphere.push_back(col);
      if (WorldShape::Overlaps(s, box)) wantBox.push_back(col);
    }
    int n = Physics::OverlapSphereNonAlloc(c, r, buf);
    EXPECT_EQ(std::vector<Collider*>(buf.begin(), buf.begin() + n), wantSphere) << "sphere query " << q;
    n = Physics::OverlapBoxNonAlloc(c, half, buf, turn);
    EXPECT_EQ(std::vector<Collider*>(buf.begin(), buf.begin() + n), wantBox) << "box query " << q;

    // Normalizing divides by the length, so the small offset keeps a draw of all zeros from giving
    // NaN.
    const Vector3 dir = glm::normalize(
        Vector3{Random::Range(-1.f, 1.f), Random::Range(-0.2f, 0.2f), Random::Range(-1.f, 1.f)} + Vector3{1e-3f, 0, 0});
    const float len = q % 4 == 0 ? Physics::Infinity : Random::Range(1.f, 200.f);
    std::vector<std::pair<float, Collider*>> wantRay;
    for (Collider* col : all) {
      float t;
      Vector3 nrm;
      if (col->ComputeWorldShape().Raycast(c, dir, len, t, nrm)) wantRay.push_back({t, col});
    }
    // Instance ids settle equal distances, so there is exactly one expected order.
    std::sort(wantRay.begin(), wantRay.end(), [](auto& x, auto& y) {
      return x.first != y.first ? x.first < y.first : x.second->GetInstanceID() < y.second->GetInstanceID();
    });
    n = Physics::RaycastNonAlloc(c, dir, rays, len);
    // Must be an ASSERT: the loop below indexes wantRay up to n and would run past its end if the
    // counts differed.
    ASSERT_EQ(static_cast<std::size_t>(n), wantRay.size())
        << "ray " << q << " from " << c.x << "," << c.y << "," << c.z << " dir " << dir.x << "," << dir.y << ","
        << dir.z << " len " << len;
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(rays[static_cast<std::size_t>(i)].collider, wantRay[static_cast<std::size_t>(i)].second);
  }
}

TEST_F(QueryTest, ParkedCollidersStayOutOfTheGrid) {
  for (int i = 0; i < 50; ++i) Sphere("parked", {2000, 2000, 2000}, 0.5f);
  Sphere("here", {0, 0, 0}, 0.5f);
  Box("floor", {0, -0.5f, 0}, {400, 1, 400});
  const BroadphaseGrid& grid = world().grid();
  EXPECT_EQ(grid.OutsideCount(), 50u);
  EXPECT_EQ(grid.BigCount(), 1u);  // the floor: too large for the cells

  // A search inside the arena never looks at the parked ones.
  std::set<int> visited;
  grid.ForEachNear(Aabb{{-10, -1, -10}, {10, 1, 10}}, BroadphaseGrid::kAnyKind,
                   [&](int slot) { visited.insert(slot); });
  // Only "here" and the floor. The set counts a slot once, however often it is visited.
  EXPECT_EQ(visited.size(), 2u);
  std::array<Collider*, 64> buf{};
  // Being outside the grid must not hide them: a query at their own place still finds all 50.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({2000, 2000, 2000}, 1.f, buf), 50);
}

}  // namespace
