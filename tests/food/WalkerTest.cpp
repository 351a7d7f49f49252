/*
 * Checks how a walker wanders: choosing a destination, asking for a path, following it, turning,
 * and letting go of it at the end. MakeWalker wires the components by hand, StartWander sets the
 * ticks going, and the tests then step frames, because a path arrives some frames after it was
 * asked for. The tests of destinations and of turning call the walker's methods directly and need
 * neither a graph nor a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "food/Walker.h"
#include "levels/LevelCenter.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/PathFinder.h"
#include "platform/nav/Seeker.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace {

using Foods::Walker;
using Platform::Vector3;

// A file that cannot be opened yields an empty vector here, not an error; MakeWalker's check on
// the number of graphs is what guards the load.
std::vector<std::uint8_t> ArenaGraph() {
  std::ifstream in(DASHERS_BINARY_DIR "/assets/levels/nav_test_arena.navgraph", std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A walker on the 40-unit navigation test arena; one frame is one fixed step.
class WalkerTest : public TestSupport::EngineFixture {
 protected:
  WalkerTest() {
    // With frames of 0.02 s, Frames(8) covers 0.16 s, just longer than one 0.15 s tick.
    host = std::make_unique<Platform::HeadlessHost>(*engine, 0.02f);
    auto& center = Make("Centre");
    // Kept inactive until the size is set, so that whatever runs on activation already sees 40.
    center.SetActive(false);
    center.AddComponent<Levels::LevelCenter>()._levelSize = 40.f;
    center.SetActive(true);
  }

  Walker& MakeWalker(const Vector3& at, bool withGraph = true) {
    if (withGraph) {
      EXPECT_EQ(Platform::PathFinder::AddGraphs(ArenaGraph()).size(), 1u);
    }
    auto& go = Make("Walker");
    go.transform().SetPosition(at);
    // The walker's references are filled in while the object is inactive, so none of them is still
    // unset when it is switched on.
    go.SetActive(false);
    auto& body = go.AddComponent<Platform::Rigidbody>();
    body.SetFreezeRotation(true);
    auto& seeker = go.AddComponent<Platform::Seeker>();
    auto& w = go.AddComponent<Walker>();
    w._seeker = &seeker;
    w._rigidbody = &body;
    w._transform = &go.transform();
    go.SetActive(true);
    return w;
  }
};

TEST_F(WalkerTest, DestinationsStayNearTheWalkerAndInsideTheLevelSquare) {
  Walker& w = MakeWalker({17.f, 0.f, -18.f}, false);
  // A fixed seed makes the 300 draws repeatable, so whether both borders are reached does not
  // change from run to run.
  Platform::Random::InitState(5);
  bool clampedX = false, clampedZ = false;
  for (int i = 0; i < 300; ++i) {
    const Vector3 d = w.FindDestRelativelyToSelf();
    // The walker stands at x 17 and z -18 and may draw up to 10 away on each axis. That gives 7 to
    // 27 and -28 to -8, which the level's half size of 20 cuts to 7 to 20 and -20 to -8.
    EXPECT_GE(d.x, 7.f);
    EXPECT_LE(d.x, 20.f);
    EXPECT_GE(d.z, -20.f);
    EXPECT_LE(d.z, -8.f);
    EXPECT_EQ(d.y, 0.f);
    // Exact comparison works because clamping stores the border value itself.
    clampedX |= d.x == 20.f;
    clampedZ |= d.z == -20.f;
  }
  EXPECT_TRUE(clampedX);  // drawn past the edge, put on its border
  EXPECT_TRUE(clampedZ);
}

TEST_F(WalkerTest, ItAsksAtOnceFollowsThePathAndAsksAgainWhenHeadingForTheLastPoint) {
  Walker& w = MakeWalker({5.f, 0.f, -15.f});
  EXPECT_FALSE(w.IsWandering());
  w.StartWander();
  Frames(1);
  EXPECT_FLOAT_EQ(w.LastRepathTime(), Platform::Time::time());  // the first tick asks at once
  EXPECT_FALSE(w.HasWaypoints());                               // the answer comes later
  Frames(3);
  ASSERT_TRUE(w.HasWaypoints());
  EXPECT_TRUE(w.HasClaimedPath());
  ASSERT_GE(w.Waypoints().size(), 2u);
  EXPECT_TRUE(Platform::VectorEquals(w.Waypoints().back(), w.MoveDest()) ||
              glm::distance(w.Waypoints().back(), w.MoveDest()) < 1.5f);

  // It walks: velocity follows its direction at its speed, every fixed step.
  Frames(20);
  auto* body = w.GetComponent<Platform::Rigidbody>();
  EXPECT_NEAR(glm::length(body->velocity()), w._speed, 1e-3f);
  EXPECT_TRUE(Platform::VectorEquals(body->velocity(), w.MovementDirection() * w._speed));

  // Close to the end of its path it asks on every tick until a new path comes.
  for (int guard = 0; guard < 2000 && w.PathIndex() < static_cast<int>(w.Waypoints().size()) - 1; ++guard) Frames(1);
  // The loop gives up after 2000 frames, or 40 s, so a walker that never gets there fails here and
  // does not hang the run.
  ASSERT_EQ(w.PathIndex(), static_cast<int>(w.Waypoints().size()) - 1);
  const float before = w.LastRepathTime();
  Frames(8);  // at least one tick (0.15 s) later
  EXPECT_GT(w.LastRepathTime(), before);
}

TEST_F(WalkerTest, AFailedPathKeepsTheOldWaypointsAndTheNextMomentAsksAgain) {
  Walker& w = MakeWalker({5.f, 0.f, -15.f});
  // Shorter than the 0.7 s waited below, so a new request is sure to fall due in that time.
  w._repathDealy = 0.5f;
  w.StartWander();
  Frames(5);
  ASSERT_TRUE(w.HasWaypoints());
  const std::vector<Vector3> kept = w.Waypoints();
  // Off the graph every request fails.
  w.transform().SetPosition({500.f, 0.f, 500.f});
  // The body is moved along with the transform, so that both agree on where the walker is.
  w.GetComponent<Platform::Rigidbody>()->SetPosition({500.f, 0.f, 500.f});
  const float firstAsk = w.LastRepathTime();
  Seconds(0.7f);
  EXPECT_GT(w.LastRepathTime(), firstAsk);
  EXPECT_EQ(w.Waypoints(), kept);
  // The waypoints outlive the path they came from: the claim is gone while the list stays.
  EXPECT_FALSE(w.HasClaimedPath());
}

TEST_F(WalkerTest, TheDirectionTurnsByAtMostOneStepPerTick) {
  Walker& w = MakeWalker({0.f, 0.f, 0.f}, false);
  w._moveDirInterpolationSpeed = 0.1f;
  w.SetMovementDirection({0.f, 0.f, 1.f});
  EXPECT_TRUE(Platform::VectorEquals(w.MovementDirection(), {0.f, 0.f, 1.f}));
  const Vector3 before = w.MovementDirection();
  // The length of 3 must not matter: only the direction counts, and the step stays 0.1.
  w.SetMovementDirection({3.f, 0.f, 0.f});
  EXPECT_NEAR(glm::length(w.MovementDirection()), 1.f, 1e-5f);
  const float turned = std::acos(glm::dot(before, w.MovementDirection()));
  // A straight step of 0.1 from forward towards right, then normalised.
  const float s = 0.1f / std::sqrt(2.f);
  // The line from (0, 1) to (1, 0) is the square root of 2 long, so a step of 0.1 moves each axis
  // by s, about 0.071. The direction becomes (0.071, 0.929) before normalising, a turn of about
  // 0.076 radians.
  EXPECT_NEAR(turned, std::atan2(s, 1.f - s), 1e-4f);
  w.SetMovementDirection({3.f, 0.f, 0.f});
  EXPECT_GT(std::acos(glm::dot(before, w.MovementDirection())), turned);  // the next tick turns on
}

TEST_F(WalkerTest, StoppingEndsTheUpdatesAndDisablingReleasesThePath) {
  Walker& w = MakeWalker({5.f, 0.f, -15.f});
  w.StartWander();
  Frames(5);
  ASSERT_TRUE(w.HasClaimedPath());
  w.StopWander();
  const float asked = w.LastRepathTime();
  // Long enough for some forty ticks, any of which could have asked again had the updates gone on.
  Seconds(6.f);
  EXPECT_EQ(w.LastRepathTime(), asked);  // no ticks any more
  w.gameObject().SetActive(false);
  // No frame runs in between: the path is released within the deactivation itself.
  EXPECT_FALSE(w.HasClaimedPath());
}

}  // namespace
