/*
 * Checks the geometry of WorldShape on its own, with no engine or scene. Two tables drive most of
 * the work: one lists pairs of shapes with their signed separation and normal, the other lists
 * rays with their entry distance and normal, and a single test body runs over each table. Expected
 * values are derived by hand from the shapes' dimensions, often as a pair of rows just either side
 * of contact. Plain tests at the end cover bounding boxes and the segment test against them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/physics/WorldShape.h"

using namespace Platform;

namespace {

// Also how far a box with half extents of 1 reaches along x once turned by 45 degrees about y,
// since its corner (1, 1) lies that far from the centre.
const float kSqrt2 = std::sqrt(2.f);

WorldShape S(Vector3 c, float r) { return WorldShape::Sphere(c, r); }
// a and b are the ends of the core segment, not the tips: the caps reach a further r beyond them.
WorldShape C(Vector3 a, Vector3 b, float r) { return WorldShape::Capsule(a, b, r); }
// Takes half extents, so {1, 1, 1} is a box two units wide.
WorldShape B(Vector3 c, Vector3 half, Quaternion q = Identity()) { return WorldShape::Box(c, q, half); }

struct PairCase {
  // Becomes part of the test's name, so it must be unique in the table and use characters
  // GoogleTest accepts there.
  std::string name;
  WorldShape a, b;
  // Positive for a gap, zero for touching, negative for penetration depth.
  float separation;               // expected, within 1e-4
  std::optional<Vector3> normal;  // from b towards a, when it is well defined
};

class ShapePairs : public ::testing::TestWithParam<PairCase> {};

// Runs each pair in both orders: the separation must stay the same while the normal flips, because
// it points from the second shape towards the first.
TEST_P(ShapePairs, SeparationOverlapAndNormalAreExact) {
  const PairCase& c = GetParam();
  const ShapeContact ab = WorldShape::Separation(c.a, c.b);
  EXPECT_NEAR(ab.separation, c.separation, 1e-4f);
  // Touching counts as overlapping; anything apart does not.
  EXPECT_EQ(WorldShape::Overlaps(c.a, c.b), c.separation <= 0.f);
  // There is no tolerance here, unlike for the separation: in the touching rows, a rounding error
  // that left a tiny gap would fail the test.
  EXPECT_EQ(WorldShape::Overlaps(c.b, c.a), c.separation <= 0.f);
  const ShapeContact ba = WorldShape::Separation(c.b, c.a);
  EXPECT_NEAR(ba.separation, c.separation, 1e-4f);
  if (c.normal) {
    EXPECT_TRUE(VectorEquals(ab.normal, *c.normal)) << ab.normal.x << "," << ab.normal.y << "," << ab.normal.z;
    EXPECT_TRUE(VectorEquals(ba.normal, -*c.normal));
  }
  // The length is checked apart from the direction, so it holds even for a row that gives no
  // normal.
  EXPECT_NEAR(glm::length(ab.normal), 1.f, 1e-5f);
}

// Turns an edge of a box towards the x axis, so contact along x happens at sqrt(2) instead of 1.
const Quaternion kYaw45 = Euler(0.f, 45.f, 0.f);

// Penetration is the shortest way out plus the radius. SphereCentreInsideBox: the centre at x =
// 0.8 is 0.2 from the face, so the depth is 0.2 + 0.5 = 0.7. CapsuleCoreThroughBox: the core at y
// = 0.6 is 0.4 below the top, giving 0.4 + 0.25. CapsuleAcrossBoxEdge: the segment's middle (1.5,
// 1.5) is 0.707 from the edge at (1, 1), leaving a gap of 0.207 after the radius. In the
// EdgeOverEdge rows each box reaches sqrt(2) towards the other, so they touch at a centre distance
// of 2 * sqrt(2).
INSTANTIATE_TEST_SUITE_P(
    Table, ShapePairs,
    ::testing::Values(
        PairCase{"SpheresApart", S({0, 0, 0}, 1), S({3, 0, 0}, 1), 1.f, Vector3{-1, 0, 0}},
        PairCase{"SpheresTouch", S({0, 0, 0}, 1), S({2, 0, 0}, 1), 0.f, Vector3{-1, 0, 0}},
        PairCase{"SpheresOverlap", S({0, 0, 0}, 1), S({0, 1.5f, 0}, 1), -0.5f, Vector3{0, -1, 0}},
        PairCase{"SphereTouchesCapsuleSide", S({1, 0.3f, 0}, 0.5f), C({0, -1, 0}, {0, 1, 0}, 0.5f), 0.f,
                 Vector3{1, 0, 0}},
        PairCase{"SphereAboveCapsuleCap", S({0, 2.5f, 0}, 0.5f), C({0, -1, 0}, {0, 1, 0}, 0.5f), 0.5f,
                 Vector3{0, 1, 0}},
        PairCase{"ParallelCapsulesTouch", C({0, 0, 0}, {0, 2, 0}, 0.5f), C({1, 1, 0}, {1, 3, 0}, 0.5f), 0.f,
                 Vector3{-1, 0, 0}},
        PairCase{"CrossedCapsulesApart", C({-1, 0, 0}, {1, 0, 0}, 0.5f), C({0, 1.2f, -1}, {0, 1.2f, 1}, 0.5f), 0.2f,
                 Vector3{0, -1, 0}},
        PairCase{"SphereTouchesBoxFace", S({1.5f, 0, 0}, 0.5f), B({0, 0, 0}, {1, 1, 1}), 0.f, Vector3{1, 0, 0}},
        PairCase{"SphereJustOffBoxCorner", S({2, 2, 2}, 1.72f), B({0, 0, 0}, {1, 1, 1}), std::sqrt(3.f) - 1.72f,
                 glm::normalize(Vector3{1, 1, 1})},
        PairCase{"SphereJustOnBoxCorner", S({2, 2, 2}, 1.74f), B({0, 0, 0}, {1, 1, 1}), std::sqrt(3.f) - 1.74f,
                 glm::normalize(Vector3{1, 1, 1})},
        PairCase{"SphereNearTurnedBoxEdge", S({2, 0, 0}, 0.5f), B({0, 0, 0}, {1, 1, 1}, kYaw45), 2.f - kSqrt2 - 0.5f,
                 Vector3{1, 0, 0}},
        PairCase{"SphereCentreInsideBox", S({0.8f, 0, 0}, 0.5f), B({0, 0, 0}, {1, 1, 1}), -0.7f, Vector3{1, 0, 0}},
        PairCase{"CapsuleTouchesBoxFace", C({1.5f, -1, 0}, {1.5f, 1, 0}, 0.5f), B({0, 0, 0}, {1, 1, 1}), 0.f,
                 Vector3{1, 0, 0}},
        // Nearest to the box's top right edge from the middle of the segment.
        PairCase{"CapsuleAcrossBoxEdge", C({0, 3, 0}, {3, 0, 0}, 0.5f), B({0, 0, 0}, {1, 1, 1}), 1.f / kSqrt2 - 0.5f,
                 glm::normalize(Vector3{1, 1, 0})},
        PairCase{"CapsuleEndOverBoxTop", C({-0.5f, 1.5f, 0}, {2, 3, 0}, 0.4f), B({0, 0, 0}, {1, 1, 1}), 0.1f,
                 Vector3{0, 1, 0}},
        PairCase{"CapsuleCoreThroughBox", C({-2, 0.6f, 0}, {2, 0.6f, 0}, 0.25f), B({0, 0, 0}, {1, 1, 1}),
                 -(0.4f + 0.25f), Vector3{0, 1, 0}},
        PairCase{"BoxesTouchFaces", B({0, 0, 0}, {1, 1, 1}), B({2, 0, 0}, {1, 1, 1}), 0.f, Vector3{-1, 0, 0}},
        PairCase{"TurnedBoxJustApart", B({2.42f, 0, 0}, {1, 1, 1}, kYaw45), B({0, 0, 0}, {1, 1, 1}),
                 2.42f - 1.f - kSqrt2, Vector3{1, 0, 0}},
        PairCase{"TurnedBoxJustIn", B({2.4f, 0, 0}, {1, 1, 1}, kYaw45), B({0, 0, 0}, {1, 1, 1}), 2.4f - 1.f - kSqrt2,
                 Vector3{1, 0, 0}},
        // Only the cross product of the two crossing edges separates these.
        PairCase{"EdgeOverEdgeApart", B({0, 2 * kSqrt2 + 0.01f, 0}, {1, 1, 1}, AngleAxis(45.f, Vec3::forward)),
                 B({0, 0, 0}, {1, 1, 1}, AngleAxis(45.f, Vec3::right)), 0.01f, Vector3{0, 1, 0}},
        PairCase{"EdgeOverEdgeIn", B({0, 2 * kSqrt2 - 0.01f, 0}, {1, 1, 1}, AngleAxis(45.f, Vec3::forward)),
                 B({0, 0, 0}, {1, 1, 1}, AngleAxis(45.f, Vec3::right)), -0.01f, Vector3{0, 1, 0}}),
    [](const ::testing::TestParamInfo<PairCase>& p) { return p.param.name; });

struct RayCase {
  std::string name;
  WorldShape shape;
  Vector3 origin, dir;
  // Inclusive: a surface at exactly this distance is still hit.
  float maxDistance;
  std::optional<float> distance;  // none: a miss
  // Points out of the shape at the entry point; not looked at when a miss is expected.
  Vector3 normal;
  // A float hit point 75 units out is good to a few ulps (about 2e-5), which
  // tilts the normal of a 0.1 sphere by a few 1e-4.
  float normalTolerance = 1e-5f;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by name
// instead of dumping its bytes.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class ShapeRays : public ::testing::TestWithParam<RayCase> {};

TEST_P(ShapeRays, EntryDistanceAndNormal) {
  const RayCase& c = GetParam();
  // Starts at a value no row expects, so a reported hit that failed to write the distance would be
  // noticed.
  float t = -1.f;
  Vector3 n{0.f};
  // The direction is normalized first so that the distance comes out in world units whatever
  // length the table gives.
  const bool hit = c.shape.Raycast(c.origin, glm::normalize(c.dir), c.maxDistance, t, n);
  // Has to end the test on a mismatch, since the distance is dereferenced below and would be empty
  // for an expected miss.
  ASSERT_EQ(hit, c.distance.has_value());
  if (!hit) return;
  EXPECT_NEAR(t, *c.distance, 1e-4f);
  // The length of the difference catches an error in direction and one in magnitude together.
  EXPECT_LT(glm::length(n - c.normal), c.normalTolerance) << n.x << "," << n.y << "," << n.z;
}

const float kInf = std::numeric_limits<float>::infinity();

// A ray that starts inside a shape misses it. From the surface, heading inwards hits at distance 0
// and heading outwards misses. A tangent ray counts as a hit: SphereGrazed meets the top of the
// sphere at 5. BoxTurnedFace: the near edge is at x = 5 - 1.414214 and the face recedes one unit
// in x per unit of z, so at z = 0.3 the entry is at 3.885786. CapsuleCapFromAbove: the tip is at y
// = 1 + 1 = 2, so a ray from y = 10 travels 8.
INSTANTIATE_TEST_SUITE_P(
    Table, ShapeRays,
    ::testing::Values(
        RayCase{"SphereFront", S({5, 0, 0}, 1), {0, 0, 0}, {1, 0, 0}, kInf, 4.f, {-1, 0, 0}},
        RayCase{"SphereMissed", S({5, 0, 0}, 1), {0, 1.5f, 0}, {1, 0, 0}, kInf, std::nullopt, {}},
        RayCase{"SphereGrazed", S({5, 0, 0}, 1), {0, 1, 0}, {1, 0, 0}, kInf, 5.f, {0, 1, 0}},
        RayCase{"SphereFromInside", S({0, 0, 0}, 1), {0.2f, 0, 0}, {1, 0, 0}, kInf, std::nullopt, {}},
        RayCase{"SphereFromSurfaceInwards", S({0, 0, 0}, 1), {-1, 0, 0}, {1, 0, 0}, kInf, 0.f, {-1, 0, 0}},
        RayCase{"SphereFromSurfaceOutwards", S({0, 0, 0}, 1), {1, 0, 0}, {1, 0, 0}, kInf, std::nullopt, {}},
        RayCase{"SphereJustReached", S({5, 0, 0}, 1), {0, 0, 0}, {1, 0, 0}, 4.f, 4.f, {-1, 0, 0}},
        RayCase{"SphereShortOf", S({5, 0, 0}, 1), {0, 0, 0}, {1, 0, 0}, 3.99f, std::nullopt, {}},
        RayCase{"CapsuleSide", C({5, -1, 0}, {5, 1, 0}, 1), {0, 0.5f, 0}, {1, 0, 0}, kInf, 4.f, {-1, 0, 0}},
        RayCase{"CapsuleCapFromAbove", C({5, -1, 0}, {5, 1, 0}, 1), {5, 10, 0}, {0, -1, 0}, kInf, 8.f, {0, 1, 0}},
        RayCase{"CapsuleMissedUnbounded", C({5, -1, 0}, {5, 1, 0}, 1), {0, 0, 0}, {-1, 0, 0}, kInf, std::nullopt, {}},
        RayCase{
            "CapsuleAlongAxisFromInside", C({0, -1, 0}, {0, 1, 0}, 1), {0, 0, 0}, {0, 1, 0}, kInf, std::nullopt, {}},
        RayCase{"CapsuleSideFromSurfaceOutwards",
                C({0, -1, 0}, {0, 1, 0}, 1),
                {1, 0, 0},
                {1, 0, 0},
                kInf,
                std::nullopt,
                {}},
        // Far from a small sphere or capsule: answers worked out in double precision.
        RayCase{"SphereSmallAndFar",
                S({1.3f, 0.7f, -0.4f}, 0.1f),
                {-60.7f, 35.1f, 23.3f},
                {0.82963711f, -0.460314751f, -0.315931141f},
                kInf,
                74.7078538f,
                {-0.195920f, 0.108709f, 0.974576f},
                5e-4f},
        RayCase{"SphereSmallAndFarOffCentre",
                S({1.3f, 0.7f, -0.4f}, 0.1f),
                {-60.7f, 35.1f, 23.3f},
                {0.829803169f, -0.459603876f, -0.316529751f},
                kInf,
                74.6838723f,
                {-0.270884f, 0.750058f, 0.603353f},
                5e-4f},
        RayCase{"CapsuleSmallAndFar",
                C({1.3f, 0.2f, -0.4f}, {1.3f, 1.2f, -0.4f}, 0.1f),
                {-60.7f, 35.1f, 23.3f},
                {0.829654753f, -0.460324526f, -0.31587097f},
                kInf,
                74.7161194f,
                {-0.114171f, 0.f, 0.993461f},
                5e-4f},
        RayCase{"CapsuleSmallAndFarOffCentre",
                C({1.3f, 0.2f, -0.4f}, {1.3f, 1.2f, -0.4f}, 0.1f),
                {-60.7f, 35.1f, 23.3f},
                {0.829775393f, -0.460020483f, -0.315996647f},
                kInf,
                74.6922425f,
                {-0.222158f, 0.f, 0.975011f},
                5e-4f},
        RayCase{"BoxFace", B({5, 0, 0}, {1, 1, 1}), {0, 0, 0}, {1, 0, 0}, kInf, 4.f, {-1, 0, 0}},
        RayCase{"BoxFromInside", B({0, 0, 0}, {1, 1, 1}), {0, 0, 0}, {1, 0, 0}, kInf, std::nullopt, {}},
        RayCase{"BoxParallelOutsideSlab", B({5, 0, 0}, {1, 1, 1}), {0, 1.01f, 0}, {1, 0, 0}, kInf, std::nullopt, {}},
        RayCase{"BoxTurnedFace",
                B({5, 0, 0}, {1, 1, 1}, kYaw45),
                {0, 0, 0.3f},
                {1, 0, 0},
                kInf,
                3.885786f,
                glm::normalize(Vector3{-1, 0, 1})},
        RayCase{"BoxTopFromAbove", B({0, 0, 0}, {2, 0.5f, 2}), {1, 5, 1}, {0, -1, 0}, kInf, 4.5f, {0, 1, 0}}),
    [](const ::testing::TestParamInfo<RayCase>& p) { return p.param.name; });

TEST(WorldShapeBounds, FollowTheShapeAndItsTurn) {
  Aabb s = S({1, 2, 3}, 0.5f).Bounds();
  EXPECT_TRUE(VectorEquals(s.min, {0.5f, 1.5f, 2.5f}));
  EXPECT_TRUE(VectorEquals(s.max, {1.5f, 2.5f, 3.5f}));
  // The box covers the segment grown by the radius on each side, so y runs from 0 - 0.5 to 2 +
  // 0.5.
  Aabb c = C({0, 0, 0}, {0, 2, 0}, 0.5f).Bounds();
  EXPECT_TRUE(VectorEquals(c.min, {-0.5f, -0.5f, -0.5f}));
  EXPECT_TRUE(VectorEquals(c.max, {0.5f, 2.5f, 0.5f}));
  // A turn about y widens the box to sqrt(2) in x and z but leaves its height alone.
  Aabb b = B({0, 0, 0}, {1, 1, 1}, kYaw45).Bounds();
  EXPECT_NEAR(b.max.x, kSqrt2, 1e-5f);
  EXPECT_NEAR(b.max.z, kSqrt2, 1e-5f);
  EXPECT_NEAR(b.max.y, 1.f, 1e-5f);
}

TEST(WorldShapeBounds, SegmentTestIncludesTouching) {
  Aabb box{{1, 1, 1}, {2, 2, 2}};
  // The arguments are start, direction and length; starting at x = 0, a length of 1 ends on the
  // face at x = 1, and 0.99 stops short of it.
  EXPECT_TRUE(box.HitBySegment({0, 1.5f, 1.5f}, {1, 0, 0}, 1.f));  // reaches the face exactly
  EXPECT_FALSE(box.HitBySegment({0, 1.5f, 1.5f}, {1, 0, 0}, 0.99f));
  // The direction has no y or z part, so those axes are decided by the start point alone: y = 2
  // lies on the border and counts as inside, y = 2.01 does not, however long the segment is.
  EXPECT_TRUE(box.HitBySegment({0, 2.f, 1.5f}, {1, 0, 0}, 10.f));  // slides along the top face
  EXPECT_FALSE(box.HitBySegment({0, 2.01f, 1.5f}, {1, 0, 0}, 10.f));
}

}  // namespace
