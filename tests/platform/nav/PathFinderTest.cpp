/*
 * Sends path requests through seekers and checks the points, errors, timing and pooling of the
 * answers. Most tests load the baked arena, make a seeker whose callback records into a local
 * list, call StartPath and run frames until the list has grown. Graphs, pending requests, the
 * iteration budget and the pool of path objects sit behind static PathFinder functions and are
 * shared by all seekers, so tests that change them rely on a new engine starting afresh. Callbacks
 * hold their lists by reference, so a list has to outlive the frames in which its seeker can
 * answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "NavTestSupport.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/LogCapture.h"

using namespace Platform;
using NavTest::Answer;

namespace {

// Whether the segment a-b passes through the rectangle [minX, maxX] x
// [minZ, maxZ] of the ground plane (Liang-Barsky clipping).
bool SegmentHitsRect(const Vector3& a, const Vector3& b, float minX, float maxX, float minZ, float maxZ) {
  // t0 to t1 is the part of the segment still inside every slab looked at so far. From (-8, 2) to
  // (8, -3) against x ±1.5 and z ±12.5, x gives 0.41 to 0.59 and z gives -2.1 to 2.9; 0.41 to 0.59
  // remains, so it hits.
  float t0 = 0.f, t1 = 1.f;
  const float d[2] = {b.x - a.x, b.z - a.z};
  const float p0[2] = {a.x, a.z};
  const float lo[2] = {minX, minZ}, hi[2] = {maxX, maxZ};
  for (int k = 0; k < 2; ++k) {
    // A segment parallel to the slab would divide by almost zero. It is either outside for its
    // whole length, or this axis sets no limit.
    if (std::fabs(d[k]) < 1e-9f) {
      if (p0[k] < lo[k] || p0[k] > hi[k]) return false;
      continue;
    }
    float ta = (lo[k] - p0[k]) / d[k], tb = (hi[k] - p0[k]) / d[k];
    // A segment running towards smaller values meets the high side first.
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    // Equal values pass, so merely touching an edge or corner counts as a hit.
    if (t0 > t1) return false;
  }
  return true;
}

// Leaves height out, because points on the mesh may sit slightly above or below the ground; tests
// that care about y check it separately.
float GroundDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class PathFinderTest : public NavTest::NavFixture {};

TEST_F(PathFinderTest, PathAroundAWallGoesAroundIt) {
  LoadTestArena();
  std::vector<Answer> answers;
  Seeker& seeker = MakeSeeker(answers);
  // The straight line between these crosses x 0 at z -0.5, in the middle of the wall.
  const Vector3 from{-8.f, 0.f, 2.f}, to{8.f, 0.f, -3.f};
  seeker.StartPath(from, to);
  FramesUntil(answers, 1);
  ASSERT_EQ(answers.size(), 1u);
  const Answer& a = answers[0];
  ASSERT_FALSE(a.error) << a.errorLog;
  EXPECT_FALSE(a.partial);
  ASSERT_GE(a.points.size(), 3u);  // at least one corner to get round
  EXPECT_LT(GroundDistance(a.points.front(), from), 0.01f);
  EXPECT_LT(GroundDistance(a.points.back(), to), 0.01f);
  bool passesAnEnd = false;
  for (std::size_t i = 0; i < a.points.size(); ++i) {
    EXPECT_NEAR(a.points[i].y, 0.f, 0.15f) << "point " << i << " is off the ground";
    // The wall ends at z -12 and 12, so a path that gets round it has a corner at least that far
    // out.
    passesAnEnd |= std::fabs(a.points[i].z) >= 12.f;
    // The first point ends no segment, but its height and z still had to be checked above.
    if (i == 0) continue;
    // The wall, widened by half the agent radius: the mesh keeps a full radius clear.
    EXPECT_FALSE(SegmentHitsRect(a.points[i - 1], a.points[i], -1.5f, 1.5f, -12.5f, 12.5f))
        << "segment " << i - 1 << "-" << i << " crosses the wall";
  }
  EXPECT_TRUE(passesAnEnd);
}

TEST_F(PathFinderTest, DestinationInsideAnObstacleEndsAtTheNearestReachablePoint) {
  LoadTestArena();
  std::vector<Answer> answers;
  Seeker& seeker = MakeSeeker(answers);
  const Vector3 cylinderCentre{10.f, 0.f, 10.f};
  seeker.StartPath({15.f, 0.f, 0.f}, cylinderCentre);
  FramesUntil(answers, 1);
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_FALSE(answers[0].error) << answers[0].errorLog;
  const Vector3 end = answers[0].points.back();
  // Radius 2 plus the agent radius 1, give or take the voxel and contour error.
  const float fromCentre = GroundDistance(end, cylinderCentre);
  EXPECT_GT(fromCentre, 2.6f);
  EXPECT_LT(fromCentre, 3.5f);
  // The end must be the very point GetNearest reports, not just some point beside the cylinder.
  EXPECT_LT(GroundDistance(end, PathFinder::GetNearest(cylinderCentre)), 0.01f);
}

TEST_F(PathFinderTest, DestinationTheStartCannotReachGivesAPartialPathToTheClosestPoint) {
  LoadTestArena();
  std::vector<Answer> answers;
  Seeker& seeker = MakeSeeker(answers);
  // The middle of the closed pocket is walkable but walled in.
  const Vector3 pocket{-10.f, 0.f, 10.f};
  // Makes sure the goal itself is on the mesh. Otherwise this would be the goal-inside-an-obstacle
  // case, which is not partial.
  ASSERT_LT(GroundDistance(PathFinder::GetNearest(pocket), pocket), 0.01f);
  seeker.StartPath({-10.f, 0.f, -5.f}, pocket);
  FramesUntil(answers, 1);
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_FALSE(answers[0].error) << answers[0].errorLog;
  EXPECT_TRUE(answers[0].partial);
  const Vector3 end = answers[0].points.back();
  // Compared with the outer extent of the pocket's walls, so an end inside a wall would fail too.
  const bool outsidePocket = end.x < -14.f || end.x > -6.f || end.z < 6.f || end.z > 14.f;
  EXPECT_TRUE(outsidePocket) << end.x << ", " << end.z;
  // The pocket's outer wall is 4 units from its middle; the path ends by it.
  EXPECT_LT(GroundDistance(end, pocket), 4.f + 1.6f);
}

TEST_F(PathFinderTest, StartOffEveryGraphGivesAnError) {
  struct Case {
    const char* name;
    bool loadGraph;
    Vector3 from;
    // Part of the error text, which tells a missing graph from a start that found no polygon.
    const char* why;
  };
  const Case cases[] = {
      {"no graph loaded", false, {0.f, 0.f, 0.f}, "no graph"},
      {"start far off the mesh", true, {500.f, 0.f, 500.f}, "no start polygon"},
      {"start far below the mesh", true, {0.f, -50.f, 0.f}, "no start polygon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the graph of the round before; without this a second copy of the arena would be loaded
    // on top of it.
    PathFinder::Reset();
    if (c.loadGraph) LoadTestArena();
    std::vector<Answer> answers;
    Seeker& seeker = MakeSeeker(answers);
    seeker.StartPath(c.from, {5.f, 0.f, 5.f});
    FramesUntil(answers, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].error);
    EXPECT_TRUE(answers[0].points.empty());
    EXPECT_NE(answers[0].errorLog.find(c.why), std::string::npos) << answers[0].errorLog;
  }
}

TEST_F(PathFinderTest, AnswersComeInALaterFrameNeverInsideStartPath) {
  LoadTestArena();
  std::vector<Answer> answers;
  Seeker& first = MakeSeeker(answers, "first");
  std::vector<Answer> chained;
  Seeker& second = MakeSeeker(chained, "second");
  // Short and trivial: nothing but the frame rule keeps it from coming at once.
  first.SetPathCallback([&](Path& p) {
    answers.push_back(Record(p));
    second.StartPath({3.f, 0.f, 3.f}, {4.f, 0.f, 3.f});  // asked during the answering pass
  });
  Frames(2);
  // Taken before the request, so the answers can be placed in exact frames: the first in the next
  // one, the chained one in the frame after that.
  const int requestFrame = Time::frameCount();
  first.StartPath({3.f, 0.f, 3.f}, {4.f, 0.f, 3.f});
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(first.IsDone());
  Frames(1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].frame, requestFrame + 1);
  EXPECT_TRUE(first.IsDone());
  EXPECT_TRUE(chained.empty()) << "a request made in a callback was answered in the same frame";
  // The chained request was made while answers were being given out, so it waits for the next
  // pass, two frames after the first request.
  Frames(1);
  ASSERT_EQ(chained.size(), 1u);
  EXPECT_EQ(chained[0].frame, requestFrame + 2);
}

TEST_F(PathFinderTest, ANewRequestReplacesThePendingOne) {
  LoadTestArena();
  std::vector<Answer> answers;
  Seeker& seeker = MakeSeeker(answers);
  const Vector3 replaced{15.f, 0.f, -15.f}, wanted{-15.f, 0.f, -15.f};
  seeker.StartPath({5.f, 0.f, -3.f}, replaced);
  int oneShot = 0;
  seeker.StartPath({5.f, 0.f, -3.f}, wanted);
  // Runs a fixed number of frames instead of stopping at the first answer, so that a replaced
  // request that was still answered would show up as a second one.
  Frames(5);
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_FALSE(answers[0].error);
  EXPECT_LT(GroundDistance(answers[0].points.back(), wanted), 0.01f);

  // A per-request callback replaced the same way: neither comes but the last.
  answers.clear();
  seeker.StartPath({5.f, 0.f, -3.f}, replaced, [&](Path&) { ++oneShot; });
  // Asked without a callback of its own, so its answer goes to the seeker's general one and into
  // the list.
  seeker.StartPath({5.f, 0.f, -3.f}, wanted);
  Frames(5);
  EXPECT_EQ(oneShot, 0);
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(PathFinderTest, DisablingOrDestroyingTheSeekerDropsItsRequest) {
  LoadTestArena();
  std::vector<Answer> answers;
  Seeker& disabled = MakeSeeker(answers, "disabled");
  Seeker& deactivated = MakeSeeker(answers, "deactivated");
  Seeker& destroyed = MakeSeeker(answers, "destroyed");
  std::vector<Answer> trigger;
  Seeker& first = MakeSeeker(trigger, "first");
  // Destroy is deferred to the end of the frame, so the doomed request is
  // made in the answering pass, which is the earliest it could be answered.
  first.SetPathCallback([&](Path&) {
    // By the end of this frame the seeker is gone, so the next pass must find nothing to answer.
    // All three doomed seekers record into the same list, and one check for emptiness covers them.
    destroyed.StartPath({5.f, 0.f, 0.f}, {15.f, 0.f, 0.f});
    Scene::Destroy(&destroyed.gameObject());
  });
  disabled.StartPath({5.f, 0.f, 0.f}, {15.f, 0.f, 0.f});
  deactivated.StartPath({5.f, 0.f, 0.f}, {15.f, 0.f, 0.f});
  first.StartPath({5.f, 0.f, 0.f}, {15.f, 0.f, 0.f});
  disabled.SetEnabled(false);
  deactivated.gameObject().SetActive(false);
  Frames(5);
  EXPECT_TRUE(answers.empty());
  // The requests must have left the queue, not merely lost their callbacks.
  EXPECT_EQ(PathFinder::PendingCount(), 0);
  // Back on, a seeker asks afresh.
  disabled.SetEnabled(true);
  disabled.StartPath({5.f, 0.f, 0.f}, {15.f, 0.f, 0.f});
  Frames(1);
  // Exactly one: switching the seeker back on must not revive the request it had before.
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(PathFinderTest, RequestsAreAnsweredInRequestOrderWithinTheBudget) {
  LoadTestArena();
  // Too little for these searches to finish at once, so they have to spread over frames.
  PathFinder::SetIterationBudget(4);
  std::vector<int> order;
  std::vector<Seeker*> seekers;
  for (int i = 0; i < 4; ++i) {
    Seeker& s = Make("s").AddComponent<Seeker>();
    // i is captured by value, since each callback must remember its own number after the loop has
    // moved on.
    s.SetPathCallback([&order, i](Path& p) {
      EXPECT_FALSE(p.error) << p.errorLog;
      EXPECT_GE(p.vectorPath.size(), 3u) << "no way round the wall";
      // A failed EXPECT does not stop the callback, and back() on an empty vector is undefined.
      if (!p.vectorPath.empty()) {
        EXPECT_LT(GroundDistance(p.vectorPath.back(), p.endPoint), 0.01f);
      }
      order.push_back(i);
    });
    seekers.push_back(&s);
  }
  // Long detours round the wall, requested in a scrambled spatial order.
  const float zs[] = {16.f, -16.f, 2.f, -6.f};
  for (int i = 0; i < 4; ++i) seekers[i]->StartPath({-16.f, 0.f, zs[i]}, {16.f, 0.f, -zs[i]});
  int frames = 0;
  while (order.size() < 4 && frames < 200) {
    // The counter is a running total, so the difference across one frame is what that frame spent.
    const std::uint64_t before = PathFinder::TotalIterations();
    Frames(1);
    ++frames;
    EXPECT_LE(PathFinder::TotalIterations() - before, 4u) << "frame " << frames << " overspent its budget";
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  // Four frames at 4 iterations each would mean at most 16 iterations for all four detours.
  EXPECT_GT(frames, 4) << "the budget did not spread the searches over frames";
}

TEST_F(PathFinderTest, RemovingAGraphDropsItAndRequestsOnItFail) {
  const GraphHandle handle = LoadTestArena();
  ASSERT_TRUE(handle.valid());
  std::vector<Answer> answers;
  Seeker& seeker = MakeSeeker(answers);

  // A search in progress when its graph goes.
  PathFinder::SetIterationBudget(1);
  seeker.StartPath({-16.f, 0.f, 16.f}, {16.f, 0.f, -16.f});
  Frames(2);
  ASSERT_TRUE(answers.empty());
  EXPECT_TRUE(PathFinder::RemoveGraph(handle));
  Frames(1);
  // The interrupted search is not dropped silently: its seeker hears of the failure in the next
  // frame.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].error);
  EXPECT_NE(answers[0].errorLog.find("removed"), std::string::npos) << answers[0].errorLog;

  EXPECT_FALSE(PathFinder::HasGraph(handle));
  EXPECT_EQ(PathFinder::GraphCount(), 0);
  // A handle stays dead once its graph is removed, and using it again is reported with false
  // instead of an error.
  EXPECT_FALSE(PathFinder::RemoveGraph(handle));
  const Vector3 inside{10.f, 0.f, 10.f};  // in the cylinder: would move if a graph were left
  EXPECT_EQ(PathFinder::GetNearest(inside), inside);
  seeker.StartPath({5.f, 0.f, 0.f}, {15.f, 0.f, 0.f});
  Frames(1);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[1].error);
}

TEST_F(PathFinderTest, WithSeveralGraphsARequestIsAnsweredOnTheGraphHoldingItsStart) {
  const GraphHandle first = LoadTestArena();
  NavBakeInput far;
  // This arena spans x 180 to 220 before its margin, while the first one ends at 25 with its
  // margin, so any x above 170 can only belong to the second graph.
  far.arenaCenter = {200.f, 0.f, 0.f};
  far.arenaSize = 40.f;
  const auto added = PathFinder::AddGraphs(NavTest::Bake(far));
  ASSERT_EQ(added.size(), 1u);
  EXPECT_NE(added[0], first);
  EXPECT_EQ(PathFinder::GraphCount(), 2);

  std::vector<Answer> answers;
  Seeker& seeker = MakeSeeker(answers);
  seeker.StartPath({195.f, 0.f, 5.f}, {210.f, 0.f, -5.f});
  FramesUntil(answers, 1);
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_FALSE(answers[0].error) << answers[0].errorLog;
  for (const Vector3& p : answers[0].points) EXPECT_GT(p.x, 170.f);
  EXPECT_LT(GroundDistance(answers[0].points.back(), {210.f, 0.f, -5.f}), 0.01f);

  // An end on the other graph: the path stays on the start's graph and ends
  // at its nearest point (the east edge of the first arena's margin).
  seeker.StartPath({15.f, 0.f, 0.f}, {200.f, 0.f, 0.f});
  FramesUntil(answers, 2);
  ASSERT_EQ(answers.size(), 2u);
  ASSERT_FALSE(answers[1].error) << answers[1].errorLog;
  // 20 from the centre to the arena's edge plus the margin of 5.
  EXPECT_NEAR(answers[1].points.back().x, 25.f, 0.5f);

  EXPECT_TRUE(PathFinder::RemoveGraph(first));
  seeker.StartPath({0.f, 0.f, 15.f}, {5.f, 0.f, 15.f});
  // Replaces the request just made on the removed graph, so only one more answer is due and it
  // must come from the graph that is left.
  seeker.StartPath({205.f, 0.f, 0.f}, {195.f, 0.f, 0.f});
  FramesUntil(answers, 3);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_FALSE(answers[2].error) << "the remaining graph stopped answering";
}

TEST_F(PathFinderTest, GetNearestWalkableOnlyLandsOnTheMesh) {
  LoadTestArena();
  // Inside the box turned 45 degrees: a diamond of half-diagonal 2.83 round (10, -10).
  const Vector3 inBox{10.5f, 0.f, -10.f};
  const Vector3 snapped = PathFinder::GetNearest(inBox, true);
  // Dividing |dx| + |dz| by the square root of 2 gives the distance square to the diamond's side.
  // Its corner at 2.83 gives 2, half the box's width, and the query point at 0.5 gives 0.35, well
  // inside.
  const float dx = std::fabs(snapped.x - 10.f), dz = std::fabs(snapped.z + 10.f);
  // Diamond distance |dx| + |dz| from the centre, beyond the box and most of the agent radius.
  EXPECT_GT((dx + dz) / std::sqrt(2.f), 2.f + 0.6f);
  EXPECT_NEAR(snapped.y, 0.f, 0.15f);
  // A point on the mesh is its own nearest point.
  EXPECT_LT(GroundDistance(PathFinder::GetNearest(snapped, true), snapped), 1e-3f);
  // Held 0.3 above the ground, which must not shift the result sideways.
  const Vector3 open{5.f, 0.3f, 15.f};
  EXPECT_LT(GroundDistance(PathFinder::GetNearest(open, true), open), 1e-3f);
  // Beyond the search box nothing is found: the point comes back unchanged.
  const Vector3 far{400.f, 0.f, 0.f};
  // Needed for the call only. It is not read, as the test is about the false result.
  Vector3 unused;
  EXPECT_FALSE(PathFinder::TryGetNearest(far, true, unused));
  EXPECT_EQ(PathFinder::GetNearest(far, true), far);
  // Baked polygons are all walkable: both constraints agree.
  EXPECT_LT(GroundDistance(PathFinder::GetNearest(inBox, false), snapped), 1e-3f);
}

TEST_F(PathFinderTest, ClaimAndReleaseRecycleThePathObject) {
  LoadTestArena();
  std::vector<Answer> answers;
  Seeker& seeker = MakeSeeker(answers);
  Path* claimed = nullptr;
  // Only the address matters, as a token for who holds the claim. The stranger below has the same
  // value but another address.
  const int owner = 0;
  seeker.SetPathCallback([&](Path& p) {
    answers.push_back(Record(p));
    // Claims the first answer alone, and does so inside the callback, before an unclaimed path
    // would go back to the pool.
    if (!claimed) {
      p.Claim(&owner);
      claimed = &p;
    }
  });
  seeker.StartPath({5.f, 0.f, 0.f}, {15.f, 0.f, 0.f});
  Frames(1);
  ASSERT_NE(claimed, nullptr);
  EXPECT_EQ(claimed->ClaimCount(), 1);
  // One owner may hold a single claim on a path; claiming twice throws instead of counting up.
  EXPECT_THROW(claimed->Claim(&owner), std::logic_error);
  const int stranger = 0;
  EXPECT_THROW(claimed->Release(&stranger), std::logic_error);

  // While it is claimed a new request takes another object; unclaimed, that
  // one returns to the pool and the next request reuses it.
  seeker.StartPath({5.f, 0.f, 0.f}, {15.f, 0.f, 4.f});
  Frames(1);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_NE(answers[1].path, claimed);
  EXPECT_FALSE(claimed->vectorPath.empty()) << "a claimed path lost its points";
  seeker.StartPath({5.f, 0.f, 0.f}, {15.f, 0.f, 8.f});
  Frames(1);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2].path, answers[1].path);
  // Two is expected here with one path still claimed, and again after its release, so claimed
  // objects count towards the size.
  EXPECT_EQ(PathFinder::PathPoolSize(), 2);

  claimed->Release(&owner);
  // The last release hands the object back to the pool, and from then on the old pointer may
  // neither release nor claim it.
  EXPECT_THROW(claimed->Release(&owner), std::logic_error);
  EXPECT_THROW(claimed->Claim(&owner), std::logic_error) << "a recycled path took a claim";
  for (int i = 0; i < 3; ++i) {
    seeker.StartPath({5.f, 0.f, 0.f}, {15.f, 0.f, float(i)});
    Frames(1);
  }
  EXPECT_EQ(PathFinder::PathPoolSize(), 2) << "steady requests grew the pool";
}

TEST_F(PathFinderTest, ACallbackThatThrowsIsLoggedAndLaterRequestsStillAnswer) {
  LoadTestArena();
  LogCapture log;
  Log::SetConsoleEnabled(false);
  std::vector<Answer> answers;
  Seeker& bad = Make("bad").AddComponent<Seeker>();
  bad.SetPathCallback([](Path&) { throw std::runtime_error("boom"); });
  Seeker& good = MakeSeeker(answers);
  // Asked first, so its callback throws before the good seeker's turn in the same pass.
  bad.StartPath({5.f, 0.f, 0.f}, {15.f, 0.f, 0.f});
  good.StartPath({5.f, 0.f, 0.f}, {15.f, 0.f, 0.f});
  Frames(1);
  Log::SetConsoleEnabled(true);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1);
}

TEST_F(PathFinderTest, AResetInsideAnEngineKeepsOneAnsweringPassPerFrame) {
  LoadTestArena();
  PathFinder::Reset();
  LoadTestArena();
  // Set after the reset, since a fresh path finder starts from the default budget.
  PathFinder::SetIterationBudget(3);
  std::vector<Answer> answers;
  MakeSeeker(answers).StartPath({-16.f, 0.f, 16.f}, {16.f, 0.f, -16.f});
  for (int i = 0; i < 4; ++i) {
    const std::uint64_t before = PathFinder::TotalIterations();
    Frames(1);
    // If the reset left a second pass hooked into the frame, that one could spend another 3, up to
    // 6 in all, and break this limit.
    EXPECT_LE(PathFinder::TotalIterations() - before, 3u) << "frame " << i;
  }
}

TEST_F(PathFinderTest, EachEngineStartsWithAnEmptyPathFinder) {
  LoadTestArena();
  PathFinder::SetIterationBudget(3);
  std::vector<Answer> answers;
  // Left unanswered on purpose, so that the old engine goes down with a graph, a changed budget
  // and a waiting request.
  MakeSeeker(answers).StartPath({-16.f, 0.f, 16.f}, {16.f, 0.f, -16.f});
  // Destroys the old engine first. Assigning the new one directly would construct it while the old
  // one was still alive.
  engine.reset();
  engine = std::make_unique<Engine>();
  engine->Boot();
  host = std::make_unique<HeadlessHost>(*engine);
  EXPECT_EQ(PathFinder::GraphCount(), 0);
  EXPECT_EQ(PathFinder::PendingCount(), 0);
  EXPECT_EQ(PathFinder::IterationBudget(), PathFinder::kDefaultIterationBudget);
  // And it answers in the new engine's frames.
  LoadTestArena();
  std::vector<Answer> fresh;
  MakeSeeker(fresh).StartPath({5.f, 0.f, 0.f}, {15.f, 0.f, 0.f});
  Frames(1);
  EXPECT_EQ(fresh.size(), 1u);
  // The old request must not be carried over and answered by the new engine.
  EXPECT_TRUE(answers.empty());
}

TEST_F(PathFinderTest, LimitsBelowTheFloorAreRaisedAndHeard) {
  LogCapture log;
  PathFinder::SetIterationBudget(0);
  EXPECT_EQ(PathFinder::IterationBudget(), 1);
  PathFinder::SetNearestSearchExtents({0.f, 2.f, 0.001f});
  // Each component is raised by itself: 0 and 0.001 become 0.01, and the 2 stays.
  EXPECT_EQ(PathFinder::NearestSearchExtents(), Vector3(0.01f, 2.f, 0.01f));
  PathFinder::SetIterationBudget(1);  // at the floor: quiet
  PathFinder::SetNearestSearchExtents(Vector3(0.01f));
  std::vector<std::string> said;
  // Collects every captured line whatever its level, so a word from either of the two calls at the
  // floor would make the comparison fail.
  for (const auto& e : log.Entries()) said.push_back(e.text);
  EXPECT_EQ(
      said,
      (std::vector<std::string>{
          "PathFinder:: SetIterationBudget(0): every frame spends at least 1 iteration; set to 1",
          "PathFinder:: SetNearestSearchExtents: each half extent is at least 0.01; the smaller ones are raised"}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

}  // namespace
