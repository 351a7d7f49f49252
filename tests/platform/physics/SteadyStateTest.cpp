/*
 * Runs a crowded arena to check that steps and queries allocate nothing once warm, and that the
 * same scene gives the same run twice. Arena builds the scene from a fixed seed, and its Drive is
 * called before each step so that the bodies do not come to rest. The first test steps the world
 * directly and counts callbacks; the second runs whole frames and compares sampled positions and
 * the event log.
 */
#include <gtest/gtest.h>

#include <array>

#include "PhysicsKit.h"
#include "platform/core/Random.h"
#include "support/AllocationCounter.h"

using namespace Platform;
using namespace PhysicsKit;

namespace {

// Counts what it hears without allocating.
class Counter : public Behaviour {
 public:
  DASHERS_COMPONENT(Counter, Behaviour)
  int heard = 0;
  void OnTriggerEnter(Collider&) override { ++heard; }
  void OnTriggerExit(Collider&) override { ++heard; }
  void OnCollisionEnter(const Collision&) override { ++heard; }
  void OnCollisionExit(const Collision&) override { ++heard; }
};

// An arena of 100 by 100 with walls, obstacles and zones, and `runners`
// dynamic bodies, each a solid capsule with a trigger sensor on a child.
class Arena : public PhysicsFixture {
 protected:
  void Build(int runners) {
    // Seeded before the first draw, so that equal runner counts give equal scenes; the comparison
    // of two runs rests on this.
    Random::InitState(1234);
    // The inner faces lie at 51 - 1 = 50, and a length of 104 makes the walls overlap at the
    // corners, leaving no gap.
    Box("wallN", {0, 1, 51}, {104, 2, 2});
    Box("wallS", {0, 1, -51}, {104, 2, 2});
    Box("wallE", {51, 1, 0}, {2, 2, 104});
    Box("wallW", {-51, 1, 0}, {2, 2, 104});
    for (int i = 0; i < 40; ++i)
      Box("obstacle", {Random::Range(-45.f, 45.f), 1, Random::Range(-45.f, 45.f)},
          {Random::Range(1.f, 4.f), 2, Random::Range(1.f, 4.f)}, Random::Range(0.f, 360.f));
    // Ten columns 10 wide and six rows 15 deep, laid edge to edge: i = 37 stands at x = 25, z = 0.
    // A runner that leaves one zone often enters the next, which keeps trigger events coming.
    for (int i = 0; i < 60; ++i)
      Box("zone", {-45.f + 10.f * static_cast<float>(i % 10), 1, -45.f + 15.f * static_cast<float>(i / 10)},
          {10, 4, 15}, 0.f, /*trigger*/ true);
    for (int i = 0; i < runners; ++i) {
      auto& capsule = Capsule("runner", {Random::Range(-45.f, 45.f), 1, Random::Range(-45.f, 45.f)}, 0.4f, 2.f);
      auto& rb = Body(capsule);
      rb.SetFreezeRotation(true);
      // The sensor gets no Rigidbody of its own, so it belongs to the runner's body and moves with
      // it.
      auto& sensor = At("sensor", capsule.transform().position(), &capsule.transform()).AddComponent<SphereCollider>();
      sensor.SetRadius(1.2f);
      sensor.SetIsTrigger(true);
      counters.push_back(&capsule.gameObject().AddComponent<Counter>());
      bodies.push_back(&rb);
      const Vector2 d = Random::insideUnitCircle();
      rb.SetVelocity(Vector3{d.x, 0, d.y} * 10.f + Vector3{3, 0, 0});
    }
  }

  // Keeps everyone running: the speed is restored after a wall took some of it.
  void Drive() {
    for (Rigidbody* rb : bodies) {
      Vector3 v = rb->velocity();
      const Vector3 p = rb->position();
      // Turns a runner back before it reaches the wall. The sign test leaves one that is already
      // heading inwards alone; without it the velocity would flip on each step spent beyond 45.
      if ((p.x > 45.f && v.x > 0.f) || (p.x < -45.f && v.x < 0.f)) v.x = -v.x;
      if ((p.z > 45.f && v.z > 0.f) || (p.z < -45.f && v.z < 0.f)) v.z = -v.z;
      const float s = glm::length(v);
      // Scales the speed to 8, so a length of 5 is multiplied by 1.6. At 0.1 or less it sets off
      // along x instead, which also avoids dividing by zero.
      rb->SetVelocity(s > 0.1f ? v * (8.f / s) : Vector3{8, 0, 0});
    }
  }

  int Heard() const {
    int n = 0;
    for (auto* c : counters) n += c->heard;
    return n;
  }

  std::vector<Rigidbody*> bodies;
  std::vector<Counter*> counters;
};

TEST_F(Arena, StepsAndQueriesAllocateNothingOnceWarm) {
  Build(250);  // 500 moving colliders
  PhysicsWorld& w = world();
  // Each runner has a capsule and a sensor, 2 * 250 = 500; the rest are 4 walls, 40 obstacles and
  // 60 zones.
  ASSERT_GE(w.ColliderCount(), 500 + 104);
  // Warm-up: storage that grows with the scene gets time to reach its size before counting starts.
  for (int i = 0; i < 200; ++i) {
    Drive();
    w.Step(0.02f);
  }
  const int heardBefore = Heard();
  std::array<Collider*, 32> buf{};
  std::array<RaycastHit, 8> hits{};
  long found = 0;

  std::size_t allocations = 0;
  for (int i = 0; i < 1000; ++i) {
    Drive();
    // Made after Drive and read before the pass ends, so it covers just the step and the four
    // queries.
    TestSupport::AllocationCounter counter;
    w.Step(0.02f);
    const Vector3 at = bodies[static_cast<std::size_t>(i) % bodies.size()]->position();
    found += Physics::OverlapSphereNonAlloc(at, 5.f, buf);
    found += Physics::OverlapBoxNonAlloc(at, {3, 1, 3}, buf, Euler(0, 30, 0), LayerMask::GetMask({0}));
    found += Physics::RaycastNonAlloc(at, {1, 0, 1}, hits, 30.f);
    RaycastHit hit;
    found += Physics::Linecast(at, at + Vector3{-20, 0, 5}, hit) ? 1 : 0;
    allocations += counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  // Not an idle scene: things met, parted and were found all along.
  EXPECT_GT(Heard() - heardBefore, 1000);
  EXPECT_GT(found, 10000);
  EXPECT_GT(w.PairCount(), 100);
}

// Everything a run produces, to compare two runs.
struct Trace {
  std::vector<Vector3> positions;
  Log events;
};

Trace RunOnce() {
  struct Run : Arena {
    // The fixture's TestBody is pure virtual and must be defined before Run can be created by
    // hand. The test runner does not drive this object, so SetUp and TearDown are not called.
    void TestBody() override {}
    Trace Go() {
      Build(120);
      for (auto* rb : bodies) Listen(*rb);
      Trace t;
      for (int i = 0; i < 300; ++i) {
        Drive();
        Frames(1);
        // Samples at i = 0, 50 and so on up to 250, six times 120 positions.
        if (i % 50 == 0)
          for (auto* rb : bodies) t.positions.push_back(rb->position());
      }
      t.events = Take();
      return t;
    }
  };
  // Destroyed on return, so the first engine is gone before the second is built; the Trace holds
  // its own copies.
  Run run;
  return run.Go();
}

TEST(SteadyState, TheSameSceneSteppedTwiceGivesTheSameRun) {
  const Trace a = RunOnce();
  const Trace b = RunOnce();
  ASSERT_EQ(a.positions.size(), b.positions.size());
  for (std::size_t i = 0; i < a.positions.size(); ++i)
    ASSERT_EQ(a.positions[i], b.positions[i]) << "sample " << i;  // bit for bit
  // Keeps two empty logs from passing as an equal run.
  EXPECT_GT(a.events.size(), 200u);
  EXPECT_EQ(a.events, b.events);
}

}  // namespace
