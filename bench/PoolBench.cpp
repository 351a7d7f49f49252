// Handing out a whole pre-warmed pool in a row (as a level build takes its
// tile copies), for pools of 500 to 20 000 elements: the cost per element
// must not grow with the pool. Each round gives every element back first, in
// the order taken, so the pool carries the holes of all earlier rounds.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/pooling/GenericPool.h"
#include "framework/pooling/PooledBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/host/Engine.h"

namespace {

class Element : public Pooling::PooledBehaviour {
 public:
  DASHERS_COMPONENT(Element, Pooling::PooledBehaviour)
  bool IsAvailable() const override { return false; }
  void Commission() override {}
  void Decommission() override {}
};

void BM_HandOutAWarmPool(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  auto engine = std::make_unique<Platform::Engine>();
  engine->Boot();
  Platform::Scene& scene = engine->scene();
  Pooling::GenericPool pool(nullptr, nullptr);
  std::vector<Pooling::IGenericPoolElement*> taken;
  taken.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    auto& element = scene.CreateGameObject("e").AddComponent<Element>();
    pool.AddToPool(&element);
    pool.ReturnToPool(&element);
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) taken.push_back(pool.PoolFirst());
    benchmark::DoNotOptimize(taken.data());
    state.PauseTiming();
    for (auto* e : taken) pool.ReturnToPool(e);
    taken.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_HandOutAWarmPool)->Arg(500)->Arg(4200)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
