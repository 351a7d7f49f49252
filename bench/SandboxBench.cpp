// The simulation cost of a frame, headless with the null renderer. Each case
// builds a scene, warms it up, then times single frames and reports the
// median and the 99th percentile, the heap allocations per frame, and what
// stood in the scene while it was timed (live dashers, tiles, renderers), so
// a figure always says what it measured.
//
// Cases:
// - SandboxFrame/N/B: the player, N brainless dashers and B bots with their
//   brains (trees, paths, queries), all with 64-tile towers that cannot eat
//   each other (so all stay for the whole run), the level filled with food.
//   12/0 and 0/12 compare the same crowd without and with minds.
// A new case builds its scene with `Boot`, then hands the engine to
// `MeasureFrames`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/SandboxScene.h"
#include "app/SandboxStart.h"
#include "content/DasherTemplates.h"
#include "content/GameScene.h"
#include "dashers/Dasher.h"
#include "dashers/tower/Tile.h"
#include "framework/pooling/PoolingExt.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/host/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderService.h"
#include "platform/render/Renderer.h"
#include "support/AllocationCounter.h"

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kWarmUpFrames = 600;  // level, spawns, towers built, food filled

// What stands in the scene: dashers in play, tiles in towers, enabled renderers.
struct LiveCounts {
  int dashers = 0, tiles = 0, renderers = 0;
};

LiveCounts Count(const Platform::Scene& scene) {
  LiveCounts c;
  std::vector<Dashers::Dasher*> dashers;
  scene.FindObjectsOfType(dashers);
  for (const Dashers::Dasher* d : dashers)
    if (!d->IsConsumed()) ++c.dashers;
  std::vector<Dashers::Tower::Tile*> tiles;
  scene.FindObjectsOfType(tiles);
  c.tiles = static_cast<int>(tiles.size());
  std::vector<Platform::Renderer*> renderers;
  scene.FindObjectsOfType(renderers);
  for (const Platform::Renderer* r : renderers)
    if (r->enabled()) ++c.renderers;
  return c;
}

void ReportCounts(benchmark::State& state, const char* suffix, const LiveCounts& c) {
  state.counters[std::string("dashers") + suffix] = c.dashers;
  state.counters[std::string("tiles") + suffix] = c.tiles;
  state.counters[std::string("renderers") + suffix] = c.renderers;
}

// A booted engine with the null renderer, torn down in order.
struct Headless {
  Platform::Engine engine;
  std::unique_ptr<Platform::RenderService> render;
  template <class Build>
  explicit Headless(Build&& build) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Application::SetPersistentDataPath("/tmp/dashers-bench");
    Platform::Random::InitState(1234);
    Content::GameScene::RegisterTemplates();
    engine.Boot(std::forward<Build>(build));
    render = std::make_unique<Platform::RenderService>(std::make_unique<Platform::NullRenderBackend>());
    engine.AddService(render.get());
  }
  ~Headless() { engine.RemoveService(render.get()); }
};

// Warms up, then times one frame per iteration.
void MeasureFrames(benchmark::State& state, Headless& h) {
  for (int i = 0; i < kWarmUpFrames; ++i) h.engine.Frame(kDt);
  ReportCounts(state, "_start", Count(Platform::Scene::Active()));
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  std::size_t allocations = 0, frames = 0;
  for (auto _ : state) {
    std::chrono::steady_clock::time_point t0, t1;
    {
      TestSupport::AllocationCounter counter;
      t0 = std::chrono::steady_clock::now();
      h.engine.Frame(kDt);
      t1 = std::chrono::steady_clock::now();
      allocations += counter.count();
    }
    ++frames;
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  ReportCounts(state, "_end", Count(Platform::Scene::Active()));
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void SandboxFrame(benchmark::State& state) {
  const int dashers = static_cast<int>(state.range(0));
  const int bots = static_cast<int>(state.range(1));
  Headless h([&](Platform::Scene& scene) {
    App::SandboxStart& sandbox = App::BuildSandboxScene(scene, dashers, true);
    sandbox.sandboxBots = bots;
    sandbox.playerStartMass = 64;
    sandbox.botMassMin = 64;
    sandbox.botMassMax = 65;
    sandbox.dashersEatDashers = false;
  });
  // The shipped pre-warm list is sized for the game's crowds; this scene
  // may grow every tower to the limit, so the tile pool is sized for that
  // once the pre-warmer has run (in the first frame).
  h.engine.Frame(kDt);
  Pooling::PoolingExt::AddEntryGeneric(Platform::TemplateLibrary::Find(Content::DasherTemplateNames::Tile),
                                       (dashers + bots + 1) * Content::DasherTemplates::Assets().tilesLimit);
  MeasureFrames(state, h);
}

}  // namespace

BENCHMARK(SandboxFrame)
    ->ArgNames({"dashers", "bots"})
    ->Args({12, 0})
    ->Args({0, 12})
    ->Args({48, 0})
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
