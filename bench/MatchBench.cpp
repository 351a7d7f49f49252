// The simulation cost of a frame of the game scene headless with the null
// renderer, two ways:
//  - Brainless: the autopiloted player and N bots whose brains are switched
//    off, running straight and bouncing, every tower at 64 tiles (the
//    player eats the ones it outgrows);
//  - Match: a real match from the matchmaker, the autopiloted player and 12
//    bots with their brains, every tower grown to 64, the food at its
//    maximum; the player eats no dashers (the bots may), so the match runs on.
// Reports the median and the 99th percentile of the frame time after a
// warm-up, and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/AppScene.h"
#include "app/Autopilot.h"
#include "content/GameScene.h"
#include "dashers/Dasher.h"
#include "match/MatchPlayerData.h"
#include "match/Matchmaker.h"
#include "platform/app/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/host/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderService.h"
#include "settings/GameSettings.h"
#include "settings/Settings.h"
#include "settings/SettingsConst.h"
#include "support/AllocationCounter.h"

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kTowerSize = 64;

// The level starts with as much food as it may ever hold.
void FoodAtMaximum() {
  auto* settings = RuntimeSettings::Settings::GameSettings();
  if (!settings) return;
  const int max = settings->GetInt(RuntimeConsts::SettingsConst::LevelMaxFoodCount);
  for (auto& entry : settings->_localProperties)
    if (entry.Id == RuntimeConsts::SettingsConst::LevelInitialFoodCount) {
      entry.IntValue = max;
      entry.UseRemoteSettings = false;
    }
  settings->PushLocalDefaults();
}

void MeasureFrames(benchmark::State& state, bool brainless) {
  const int bots = static_cast<int>(state.range(0));
  Platform::Log::SetConsoleEnabled(false);
  Platform::Application::SetPersistentDataPath("/tmp/dashers-bench");
  Platform::Engine engine;
  Platform::Random::InitState(1234);
  Content::GameScene::RegisterTemplates();
  App::AppScene app;
  engine.Boot([&](Platform::Scene& scene) { app = App::BuildAppScene(scene, true); });
  // One match for the whole run: no trip back to the lobby.
  app.autopilot->pressResultButtons = false;
  auto* matchmaker = engine.scene().FindObjectOfType<Matchmaking::Matchmaker>();
  matchmaker->_botsCountFallback = bots;
  FoodAtMaximum();
  Platform::RenderService render(std::make_unique<Platform::NullRenderBackend>());
  engine.AddService(&render);

  engine.Frame(kDt);  // the level loads and the matchmaker spawns everyone
  for (auto* record : matchmaker->Players()) {
    Dashers::Dasher* d = record->Dasher;
    if (!d) continue;
    d->SetScoreValue(kTowerSize);
    if (!brainless && record->ControlledByPlayer) d->CanConsumeDashers = false;
  }
  for (int i = 0; i < 90; ++i) engine.Frame(kDt);  // the match has started
  if (brainless) {
    for (auto* record : matchmaker->Players()) {
      Dashers::Dasher* d = record->Dasher;
      if (!d || record->ControlledByPlayer || !d->IsCommissioned()) continue;
      d->DisableControl();
      const float a = Platform::Random::Range(0.f, 2.f * Platform::Mathf::PI);
      d->ForceSetMoveDirection({std::sin(a), 0.f, std::cos(a)});
      d->StartMovement();
    }
  }
  for (int i = 0; i < 600; ++i) engine.Frame(kDt);  // towers built, pools warm

  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  std::size_t allocations = 0, frames = 0;
  for (auto _ : state) {
    std::chrono::steady_clock::time_point t0, t1;
    {
      TestSupport::AllocationCounter counter;
      t0 = std::chrono::steady_clock::now();
      engine.Frame(kDt);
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
  int alive = 0;
  for (auto* record : matchmaker->Players()) alive += record->IsAlive ? 1 : 0;
  state.counters["dashers_alive"] = alive;
  engine.RemoveService(&render);
}

void BrainlessFrame(benchmark::State& state) { MeasureFrames(state, true); }
void MatchFrame(benchmark::State& state) { MeasureFrames(state, false); }

}  // namespace

BENCHMARK(BrainlessFrame)->Arg(12)->Arg(48)->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK(MatchFrame)->Arg(12)->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
