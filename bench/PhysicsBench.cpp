// One physics step of 1 000 and 4 000 colliders (a tenth on dynamic bodies, a
// quarter triggers), and 10 000 sphere queries of radius 5, in two layouts:
//  - Arena: laid out as the game's arena is: runners (a capsule and a trigger
//    sensor each), zones, small pickups and food, a few obstacles; runners
//    pass through food and their sensors find it (layer matrix).
//  - Clutter: a uniform mix of shapes and sizes where everything collides
//    with everything, runners jammed among overlapping statics: a stress case.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/host/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace Platform;

namespace {

// A layout for the benchmark templates, which need a constructor taking the collider count, a
// world pointer and, for stepping, Drive. The engine owns the scene; the world and body pointers
// are only borrowed from it.
struct Clutter {
  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;
  std::vector<Rigidbody*> bodies;

  explicit Clutter(int colliders) {
    engine = std::make_unique<Engine>();
    engine->Boot();
    // All positions, angles and sizes come from this one sequence, so adding, removing or
    // reordering a random call changes the whole layout.
    Random::InitState(99);
    Scene& scene = engine->scene();
    for (int i = 0; i < colliders; ++i) {
      GameObject& go = scene.CreateGameObject("c");
      go.transform().SetPosition({Random::Range(-50.f, 50.f), 1.f, Random::Range(-50.f, 50.f)});
      go.transform().SetRotation(Euler(0.f, Random::Range(0.f, 360.f), 0.f));
      Collider* c = nullptr;
      // Shape, trigger and body are picked by separate remainders of i. For 1000 colliders that
      // gives 334 spheres, 333 capsules and 333 boxes.
      switch (i % 3) {
        case 0: {
          auto& s = go.AddComponent<SphereCollider>();
          s.SetRadius(Random::Range(0.3f, 1.f));
          c = &s;
          break;
        }
        case 1: {
          auto& k = go.AddComponent<CapsuleCollider>();
          k.SetRadius(0.4f);
          k.SetHeight(2.f);
          c = &k;
          break;
        }
        default: {
          auto& b = go.AddComponent<BoxCollider>();
          b.SetSize({Random::Range(0.5f, 3.f), 2.f, Random::Range(0.5f, 3.f)});
          c = &b;
          break;
        }
      }
      // Only odd i match here and only even i get a body below, so no dynamic body is a trigger.
      if (i % 4 == 1) c->SetIsTrigger(true);  // a quarter
      if (i % 10 == 0) {                      // a tenth
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetFreezeRotation(true);
        const Vector2 d = Random::insideUnitCircle();
        // The shift of 2 favours the positive x direction; Drive later brings the speed to 8
        // whatever it starts at.
        rb.SetVelocity(Vector3{d.x, 0.f, d.y} * 8.f + Vector3{2.f, 0.f, 0.f});
        bodies.push_back(&rb);
      }
    }
    world = PhysicsWorld::Current();
  }

  // Keeps the bodies inside the arena and moving.
  void Drive() {
    for (Rigidbody* rb : bodies) {
      Vector3 v = rb->velocity();
      const Vector3 p = rb->position();
      // Turns a body only while it is still heading outwards. At x 49 with speed 5 it gets -5, and
      // if it is still past 48 on the next step the sign is left alone; without the direction test
      // it would flip back and forth at the edge.
      if ((p.x > 48.f && v.x > 0.f) || (p.x < -48.f && v.x < 0.f)) v.x = -v.x;
      if ((p.z > 48.f && v.z > 0.f) || (p.z < -48.f && v.z < 0.f)) v.z = -v.z;
      const float s = glm::length(v);
      // Scales the velocity to a length of 8: (3, 0, 4) has length 5 and becomes (4.8, 0, 6.4). A
      // body that has nearly stopped has no usable direction, so it is sent along x, which also
      // avoids dividing by almost zero.
      rb->SetVelocity(s > 0.1f ? v * (8.f / s) : Vector3{8.f, 0.f, 0.f});
    }
  }
};

struct Arena {
  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;
  std::vector<Rigidbody*> bodies;

  // A plain enum, so the names pass directly as the integer layers that SetLayer and
  // IgnoreLayerCollision are given.
  enum Layer { Obstacles = 0, Runners = 8, Sensors = 9, Zones = 10, Pickups = 11, Food = 12 };

  explicit Arena(int colliders) {
    engine = std::make_unique<Engine>();
    engine->Boot();
    Random::InitState(99);
    Scene& scene = engine->scene();
    // Creates an object on the given layer at a random spot; the caller adds the collider to the
    // returned reference.
    auto place = [&](const char* name, int layer) -> GameObject& {
      GameObject& go = scene.CreateGameObject(name);
      go.SetLayer(layer);
      go.transform().SetPosition({Random::Range(-50.f, 50.f), 0.5f, Random::Range(-50.f, 50.f)});
      return go;
    };
    const int runners = colliders / 20;  // two colliders each: a tenth of all
    const int zones = 60;
    // Pickups fill the trigger share up to a quarter, as each runner's sensor and each zone is a
    // trigger too. With 1000 colliders: 50 runners, 60 zones and 140 pickups make 250 triggers.
    // Below 300 colliders this turns negative and the totals no longer add up.
    const int pickups = colliders / 4 - runners - zones;
    const int obstacles = 40;
    // The rest, with runners counted twice for capsule and sensor: 1000 - 100 - 60 - 140 - 40
    // leaves 660.
    const int food = colliders - 2 * runners - zones - pickups - obstacles;
    for (int i = 0; i < obstacles; ++i) {
      GameObject& go = place("obstacle", Obstacles);
      go.transform().SetRotation(Euler(0.f, Random::Range(0.f, 360.f), 0.f));
      go.AddComponent<BoxCollider>().SetSize({Random::Range(1.f, 5.f), 2.f, Random::Range(1.f, 5.f)});
    }
    for (int i = 0; i < zones; ++i) {
      GameObject& go = scene.CreateGameObject("zone");
      go.SetLayer(Zones);
      // Ten columns 10 apart and six rows 18 apart, equal to the box size, so neighbouring zones
      // touch without a gap. Zone 37 sits in column 7, row 3, at x 25, z 9.
      go.transform().SetPosition(
          {-45.f + 10.f * static_cast<float>(i % 10), 1.f, -45.f + 18.f * static_cast<float>(i / 10)});
      auto& box = go.AddComponent<BoxCollider>();
      box.SetSize({10.f, 4.f, 18.f});
      box.SetIsTrigger(true);
    }
    for (int i = 0; i < pickups; ++i) {
      auto& s = place("pickup", Pickups).AddComponent<SphereCollider>();
      s.SetRadius(0.4f);
      s.SetIsTrigger(true);
    }
    for (int i = 0; i < food; ++i) place("food", Food).AddComponent<SphereCollider>().SetRadius(0.3f);
    for (int i = 0; i < runners; ++i) {
      GameObject& go = place("runner", Runners);
      auto& capsule = go.AddComponent<CapsuleCollider>();
      capsule.SetRadius(0.5f);
      capsule.SetHeight(2.f);
      // Lifts the capsule by half its height, so it stands on the object's origin instead of being
      // centred on it.
      capsule.SetCenter({0.f, 1.f, 0.f});
      auto& rb = go.AddComponent<Rigidbody>();
      rb.SetFreezeRotation(true);
      const Vector2 d = Random::insideUnitCircle();
      rb.SetVelocity(Vector3{d.x, 0.f, d.y} * 8.f + Vector3{2.f, 0.f, 0.f});
      bodies.push_back(&rb);
      // A child of the runner, so it travels along, yet an object of its own, so it can have a
      // different layer from the capsule.
      GameObject& sensorObject = scene.CreateGameObject("sensor", &go.transform());
      sensorObject.SetLayer(Sensors);
      auto& sensor = sensorObject.AddComponent<SphereCollider>();
      sensor.SetRadius(1.f);
      sensor.SetIsTrigger(true);
    }
    // Runners pass through food and pickups; sensors only look for food.
    Physics::IgnoreLayerCollision(Runners, Food);
    // The list names Sensors as well, so sensors ignore one another; of the layers used here only
    // Food is left for them.
    for (int layer : {Obstacles, Runners, Sensors, Zones, Pickups}) Physics::IgnoreLayerCollision(Sensors, layer);
    world = PhysicsWorld::Current();
  }

  void Drive() {
    for (Rigidbody* rb : bodies) {
      Vector3 v = rb->velocity();
      const Vector3 p = rb->position();
      // Each axis is tested separately, so a runner in a corner can turn on both at once.
      if ((p.x > 48.f && v.x > 0.f) || (p.x < -48.f && v.x < 0.f)) v.x = -v.x;
      if ((p.z > 48.f && v.z > 0.f) || (p.z < -48.f && v.z < 0.f)) v.z = -v.z;
      const float s = glm::length(v);
      rb->SetVelocity(s > 0.1f ? v * (8.f / s) : Vector3{8.f, 0.f, 0.f});
    }
  }
};

template <class Layout>
void BM_Step(benchmark::State& state) {
  Layout arena(static_cast<int>(state.range(0)));
  // Fifty steps of 0.02 are one simulated second, letting the bodies spread and the contacts
  // settle before timing.
  for (int i = 0; i < 50; ++i) {
    arena.Drive();
    arena.world->Step(0.02f);
  }
  for (auto _ : state) {
    // Steering is part of the timed work, because the bodies have to be turned back before every
    // step.
    arena.Drive();
    arena.world->Step(0.02f);
  }
  state.counters["colliders"] = static_cast<double>(arena.world->ColliderCount());
  // Read after the loop, so this is the pair count left by the last step, not an average.
  state.counters["pairs"] = static_cast<double>(arena.world->PairCount());
}
BENCHMARK(BM_Step<Arena>)->Name("Step/Arena")->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step<Clutter>)->Name("Step/Clutter")->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

template <class Layout>
void BM_SphereQueries10k(benchmark::State& state) {
  Layout arena(static_cast<int>(state.range(0)));
  // The only step in this benchmark: nothing moves during the loop, so every iteration puts the
  // same queries to the same world.
  arena.world->Step(0.02f);
  std::vector<Vector3> centres;
  // Drawn ahead of the loop so that random numbers are not timed; they continue the sequence
  // seeded by the layout.
  for (int i = 0; i < 10000; ++i) centres.push_back({Random::Range(-50.f, 50.f), 1.f, Random::Range(-50.f, 50.f)});
  // Reused by every query, with room for 128 colliders. Only the returned number is used, not the
  // contents.
  std::array<Collider*, 128> buffer{};
  long found = 0;
  for (auto _ : state) {
    for (const Vector3& c : centres) found += Physics::OverlapSphereNonAlloc(c, 5.f, buffer);
    benchmark::DoNotOptimize(found);
  }
  // The sum runs over all iterations, so it is divided by queries times iterations; the 10000 must
  // match the number of centres. For example, 240000 hits in 3 iterations are 8 per query.
  state.counters["hits_per_query"] = static_cast<double>(found) / (10000.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SphereQueries10k<Arena>)
    ->Name("SphereQueries10k/Arena")
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SphereQueries10k<Clutter>)
    ->Name("SphereQueries10k/Clutter")
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
