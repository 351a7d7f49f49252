// The simulation cost of a frame: the sandbox match headless with the null
// renderer, the player and N brainless dashers with 64-tile towers, the level
// filled with food, and B bots with their brains (trees, paths) beside them.
// Reports the median and the 99th percentile of the frame time after a
// warm-up, and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/SandboxScene.h"
#include "app/SandboxStart.h"
#include "content/GameScene.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/host/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderService.h"
#include "support/AllocationCounter.h"

namespace {

void SandboxFrame(benchmark::State& state) {
  const int dashers = static_cast<int>(state.range(0));
  const int bots = static_cast<int>(state.range(1));
  Platform::Log::SetConsoleEnabled(false);
  Platform::Application::SetPersistentDataPath("/tmp/dashers-bench");
  Platform::Engine engine;
  Platform::Random::InitState(1234);
  Content::GameScene::RegisterTemplates();
  engine.Boot([&](Platform::Scene& scene) {
    App::SandboxStart& sandbox = App::BuildSandboxScene(scene, dashers, true);
    sandbox.sandboxBots = bots;
    sandbox.playerStartMass = 64;
    sandbox.botMassMin = 64;
    sandbox.botMassMax = 65;
  });
  Platform::RenderService render(std::make_unique<Platform::NullRenderBackend>());
  engine.AddService(&render);
  const float dt = 1.f / 60.f;
  for (int i = 0; i < 600; ++i) engine.Frame(dt);  // level, spawns, towers built, food filled

  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  std::size_t allocations = 0, frames = 0;
  for (auto _ : state) {
    std::chrono::steady_clock::time_point t0, t1;
    {
      TestSupport::AllocationCounter counter;
      t0 = std::chrono::steady_clock::now();
      engine.Frame(dt);
      t1 = std::chrono::steady_clock::now();
      allocations += counter.count();
    }
    ++frames;
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  engine.RemoveService(&render);
}

}  // namespace

BENCHMARK(SandboxFrame)
    ->ArgNames({"dashers", "bots"})
    ->Args({12, 0})
    ->Args({12, 12})
    ->Args({48, 0})
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
