// 200 path requests across the 100 by 100 bench arena (20 obstacles): how
// many frames the path finder needs to answer them all at a given budget,
// and the time per path.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/host/Engine.h"
#include "platform/host/HeadlessHost.h"
#include "platform/nav/NavBaker.h"
#include "platform/nav/Path.h"
#include "platform/nav/PathFinder.h"
#include "platform/nav/Seeker.h"
#include "support/AllocationCounter.h"

using namespace Platform;

namespace {

// Sets the number of seekers, the answers each round waits for and the divisor of the per-path
// figures, so these stay in step.
constexpr int kRequests = 200;

std::vector<std::uint8_t> BakeBenchArena() {
  std::ifstream in(DASHERS_SOURCE_DIR "/assets/levels/nav_bench_arena.json", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  NavBakeInput input;
  std::vector<std::uint8_t> bytes;
  std::string why;
  // The bake runs only if the text was parsed. Either failure ends in an empty vector, which is
  // how the caller recognises it.
  if (!NavBaker::ParseJson(text, input, why) || !NavBaker::Bake(input, NavBakeSettings{}, bytes, why)) bytes.clear();
  return bytes;
}

void BM_200Paths(benchmark::State& state) {
  // Baked on the first call and kept for the whole process, so later calls and the other budget
  // use the same graph without baking again.
  static const std::vector<std::uint8_t> graph = BakeBenchArena();
  if (graph.empty()) {
    state.SkipWithError("could not bake the bench arena");
    return;
  }
  auto engine = std::make_unique<Engine>();
  engine->Boot();
  HeadlessHost host(*engine);
  PathFinder::AddGraphs(graph);
  PathFinder::SetIterationBudget(static_cast<int>(state.range(0)));
  // The fixed seed gives every call the same 200 pairs of end points, so the budgets are compared
  // on equal work.
  Random::InitState(42);

  int answered = 0, errors = 0, partial = 0;
  std::size_t corners = 0;
  std::vector<Seeker*> seekers;
  std::vector<Vector3> from, to;
  for (int i = 0; i < kRequests; ++i) {
    Seeker& s = engine->scene().CreateGameObject("seeker").AddComponent<Seeker>();
    // The callback captures the counters by reference, so they must outlive the seekers. The error
    // and partial flags add 0 or 1 each.
    s.SetPathCallback([&](Path& p) {
      ++answered;
      errors += p.error;
      partial += p.partial;
      corners += p.vectorPath.size();
    });
    seekers.push_back(&s);
    from.push_back({Random::Range(-50.f, 50.f), 0.f, Random::Range(-50.f, 50.f)});
    to.push_back({Random::Range(-50.f, 50.f), 0.f, Random::Range(-50.f, 50.f)});
  }
  host.RunFrames(2);  // warm: pool and queue reach their working size
  // An untimed round with the same end points as the timed ones.
  for (int i = 0; i < kRequests; ++i) seekers[i]->StartPath(from[i], to[i]);
  host.RunFrames(600);

  int frames = 0;
  std::uint64_t iterations = 0;
  // Counted, to show a warm round of requests allocates nothing.
  std::size_t allocations = 0;
  for (auto _ : state) {
    TestSupport::AllocationCounter counter;
    // Cleared every round, since the wait below ends on this round's answers alone; the reported
    // counters thus describe the last round.
    answered = errors = partial = 0;
    corners = 0;
    // The total keeps running, so the round's share is the difference from this reading.
    const std::uint64_t before = PathFinder::TotalIterations();
    for (int i = 0; i < kRequests; ++i) seekers[i]->StartPath(from[i], to[i]);
    frames = 0;
    // The frame limit ends the wait if some answer never arrives; the frames counter then shows
    // 10000.
    while (answered < kRequests && frames < 10000) {
      host.RunFrames(1);
      ++frames;
    }
    iterations = PathFinder::TotalIterations() - before;
    allocations = counter.count();
  }
  state.counters["frames"] = frames;
  state.counters["errors"] = errors;
  state.counters["partial"] = partial;
  state.counters["corners/path"] = double(corners) / kRequests;
  state.counters["iter/path"] = double(iterations) / kRequests;
  state.counters["pool"] = PathFinder::PathPoolSize();
  state.counters["allocs/round"] = double(allocations);
  // The rate is 200 paths per iteration, inverted to give time per path: a round of 2 ms shows as
  // 10 microseconds.
  state.counters["time/path"] =
      benchmark::Counter(kRequests, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  seekers.clear();
  // Destroys the scene while the counters captured by the callbacks still exist; they were
  // declared after the engine, so at the end of the scope they would go first.
  engine.reset();
}

}  // namespace

// The default budget, and one large enough to answer everything in a frame.
BENCHMARK(BM_200Paths)->Arg(PathFinder::kDefaultIterationBudget)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
