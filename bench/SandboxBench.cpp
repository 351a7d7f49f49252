// The simulation cost of a frame, headless with the null renderer. Each case
// builds a scene, warms it up, then times single frames and reports the
// median and the 99th percentile, the heap allocations per frame, and what
// stood in the scene while it was timed (live dashers, tiles, renderers), so
// a figure always says what it measured.
//
// Cases (both play a match from the matchmaker with the autopiloted player):
// - SandboxFrame/N: the player and N bots with their brains switched off,
//   running straight and bouncing, 64-tile towers that cannot eat each other,
//   the level filled with food. Every one of them must be in play from the
//   first timed frame to the last.
// - MatchFrame/N/E: a real match, the player and N bots with their brains,
//   every tower grown to 64, the food at its maximum; the player eats no
//   dashers, so the match runs on; with E = 1 the bots eat each other, with
//   E = 0 nobody eats a dasher (the same crowd as SandboxFrame/N, with minds,
//   held the same way).
// A case that must hold its crowd and did not (someone failed to spawn, or
// was lost while timed) is reported as an error, and the program exits 1.
// A new case builds its scene with `Boot`, then hands the engine to
// `MeasureFrames`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/BotsCountSettings.h"
#include "app/AppScene.h"
#include "app/Autopilot.h"
#include "content/DasherTemplates.h"
#include "content/GameScene.h"
#include "dashers/Dasher.h"
#include "dashers/tower/Tile.h"
#include "framework/pooling/PoolingExt.h"
#include "match/MatchPlayerData.h"
#include "match/Matchmaker.h"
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
#include "platform/ui/Button.h"
#include "settings/GameSettings.h"
#include "settings/Settings.h"
#include "settings/SettingsConst.h"
#include "spawners/DasherSpawner.h"
#include "support/AllocationCounter.h"
#include "ui/screens/LobbyScreen.h"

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

// A folder of this run's own for the profile, made once.
const std::string& PrivateDataFolder() {
  static const std::string folder = [] {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/dashers-bench.XXXXXX";
    const char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string(".");
  }();
  return folder;
}

// A booted engine with the null renderer, torn down in order.
struct Headless {
  Platform::Engine engine;
  std::unique_ptr<Platform::RenderService> render;
  template <class Build>
  explicit Headless(Build&& build) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Application::SetPersistentDataPath(PrivateDataFolder());
    Platform::Random::InitState(1234);
    Content::GameScene::RegisterTemplates();
    engine.Boot(std::forward<Build>(build));
    render = std::make_unique<Platform::RenderService>(std::make_unique<Platform::NullRenderBackend>());
    engine.AddService(render.get());
  }
  ~Headless() { engine.RemoveService(render.get()); }
};

bool g_caseFailed = false;

// Warms up, then times one frame per iteration. With `hold` > 0 the case
// fails unless exactly that many dashers stood in play before and after.
void MeasureFrames(benchmark::State& state, Headless& h, int hold) {
  for (int i = 0; i < kWarmUpFrames; ++i) h.engine.Frame(kDt);
  const LiveCounts start = Count(Platform::Scene::Active());
  ReportCounts(state, "_start", start);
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
  const LiveCounts end = Count(Platform::Scene::Active());
  ReportCounts(state, "_end", end);
  if (hold > 0 && (start.dashers != hold || end.dashers != hold)) {
    const std::string why = "held " + std::to_string(start.dashers) + " dashers at the start and " +
                            std::to_string(end.dashers) + " at the end of " + std::to_string(hold);
    state.SkipWithError(why.c_str());
    g_caseFailed = true;
    return;
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

constexpr int kTowerSize = 64;
constexpr float kBenchSpawnClearance = 1.f;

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

// The game scene playing one match (no trip back to the lobby) with `bots`
// bots whose towers are grown to 64 as they spawn; the match has started and
// the pools are sized when it returns. Without `botsEatDashers` no dasher
// eats another; the player never does.
Matchmaking::Matchmaker& StartMatch(Headless& h, App::AppScene& app, int bots, bool botsEatDashers) {
  if (app.autopilot) app.autopilot->screens.pressResultButtons = false;
  auto& matchmaker = *h.engine.scene().FindObjectOfType<Matchmaking::Matchmaker>();
  static AI::BotsCountSettings count;
  count._startCycle = count._infiniteCycle = {bots};
  matchmaker._botsCountSettings = &count;
  FoodAtMaximum();
  // The match's spawn clearance keeps a crowd of 48 out of the first level
  // (full of food); this spawner places everyone, close but not touching.
  auto* spawner = h.engine.scene().FindObjectOfType<Spawners::DasherSpawner>();
  spawner->_maxSpawnAttempts = 500;
  spawner->_overlapPreventionDistance = kBenchSpawnClearance;
  h.engine.Frame(kDt);  // the level loads and the matchmaker spawns everyone
  for (auto* record : matchmaker.Players()) {
    if (!record->Dasher) continue;
    record->Dasher->SetScoreValue(kTowerSize);
    // Every case runs at full speed on whatever level the profile is on:
    // a first level's slower bots eat less and leave a heavier scene.
    record->Dasher->SetSpeedScale(1.f);
    record->Dasher->CanConsumeDashers = botsEatDashers && !record->ControlledByPlayer;
  }
  // The shipped pre-warm list is sized for the game's crowds; this scene
  // may grow every tower to the limit, so the tile pool is sized for that
  // once the pre-warmer has run (in the first frame).
  Pooling::PoolingExt::AddEntryGeneric(Platform::TemplateLibrary::Find(Content::DasherTemplateNames::Tile),
                                       (bots + 1) * Content::DasherTemplates::Assets().tilesLimit);
  for (int i = 0; i < 60; ++i) h.engine.Frame(kDt);  // a second in the lobby
  h.engine.scene().FindObjectOfType<UI::Screens::LobbyScreen>()->_loadLevelBtn->Press();
  for (int i = 0; i < 30; ++i) h.engine.Frame(kDt);  // the match is on
  return matchmaker;
}

void SandboxFrame(benchmark::State& state) {
  const int bots = static_cast<int>(state.range(0));
  App::AppScene app;
  Headless h([&](Platform::Scene& scene) { app = App::BuildAppScene(scene, true); });
  for (auto* record : StartMatch(h, app, bots, false).Players()) {
    Dashers::Dasher* d = record->Dasher;
    if (!d || !d->IsCommissioned() || record->ControlledByPlayer) continue;
    d->DisableControl();
    const float a = Platform::Random::Range(0.f, 2.f * Platform::Mathf::PI);
    d->ForceSetMoveDirection({std::sin(a), 0.f, std::cos(a)});
    d->StartMovement();
  }
  MeasureFrames(state, h, bots + 1);
}

void MatchFrame(benchmark::State& state) {
  const int bots = static_cast<int>(state.range(0));
  App::AppScene app;
  Headless h([&](Platform::Scene& scene) { app = App::BuildAppScene(scene, true); });
  const bool eat = state.range(1) != 0;
  StartMatch(h, app, bots, eat);
  MeasureFrames(state, h, eat ? 0 : bots + 1);
}

}  // namespace

BENCHMARK(SandboxFrame)->Arg(12)->Arg(48)->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK(MatchFrame)
    ->ArgNames({"bots", "eat"})
    ->Args({12, 1})
    ->Args({12, 0})
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  if (PrivateDataFolder() != ".") std::filesystem::remove_all(PrivateDataFolder(), ignored);
  return g_caseFailed ? 1 : 0;
}
