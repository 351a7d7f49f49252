#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/SandboxScene.h"
#include "app/SandboxStart.h"
#include "content/GameScene.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "match/BattleController.h"
#include "match/Gun.h"
#include "platform/app/Application.h"
#include "platform/app/RemoteConfig.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/host/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderService.h"
#include "support/AllocationCounter.h"

namespace {

// The game scene in its duel: the autopiloted player and one bot shooting at
// each other. Once warm, neither shots, flights, hits nor effects touch the heap.
TEST(DuelSteadyStateTest, AWarmDuelFrameAllocatesNothing) {
  const std::filesystem::path data = std::filesystem::path(DASHERS_BINARY_DIR) / "artifacts" / "duel-steady-state";
  std::filesystem::create_directories(data);
  // The level keeps its first fill of food: no top-up beyond it grows the food pool.
  std::ofstream(data / Platform::RemoteConfig::FileName) << R"({"Level_MaxFoodCount": 150})";
  Platform::Application::SetPersistentDataPath(data.string());
  Platform::Log::SetConsoleEnabled(false);
  Platform::Engine engine;
  Platform::Random::InitState(21);
  Content::GameScene::RegisterTemplates();
  App::SandboxStart* sandbox = nullptr;
  engine.Boot([&](Platform::Scene& scene) {
    sandbox = &App::BuildSandboxScene(scene, 1, true);
    sandbox->playerStartMass = 60;
    sandbox->botMassMin = 60;
    sandbox->botMassMax = 61;
  });
  Platform::RenderService render(std::make_unique<Platform::NullRenderBackend>());
  engine.AddService(&render);
  const float dt = 1.f / 60.f;
  for (int i = 0; i < 60; ++i) engine.Frame(dt);
  Dashers::Dasher* player = sandbox->player();
  ASSERT_NE(player, nullptr);
  std::vector<Dashers::Dasher*> dashers;
  engine.scene().FindObjectsOfType(dashers);
  Dashers::Dasher* bot = nullptr;
  for (auto* d : dashers)
    if (d != player && d->IsCommissioned()) bot = d;
  ASSERT_NE(bot, nullptr);
  // Standing face to face, close enough that both guns find each other.
  player->StopMovement();
  bot->StopMovement();
  bot->Transform().SetPosition(player->Position() + Platform::Vector3(0.f, 0.f, 6.f));
  player->Transform().SetForward(Platform::Vector3(0.f, 0.f, 1.f));
  bot->Transform().SetForward(Platform::Vector3(0.f, 0.f, -1.f));
  Data::Hub::RequestToStartBattle.Fire();
  // Long enough for every pool the duel uses to have grown.
  for (int i = 0; i < 600; ++i) engine.Frame(dt);

  // Only shots and hits take mass.
  int losses = 0;
  int playerMass = player->Mass(), botMass = bot->Mass();
  auto& spy = engine.scene().CreateGameObject("Spy");
  player->MassChanged.Subscribe([&](int m) { losses += m < playerMass; playerMass = m; }).AddTo(spy);
  bot->MassChanged.Subscribe([&](int m) { losses += m < botMass; botMass = m; }).AddTo(spy);
  std::size_t allocations = 0;
  {
    TestSupport::AllocationCounter counter;
    for (int i = 0; i < 360; ++i) engine.Frame(dt);
    allocations = counter.count();
  }
  engine.RemoveService(&render);
  Platform::Log::SetConsoleEnabled(true);
  EXPECT_EQ(allocations, 0u);
  EXPECT_TRUE(Battle::BattleController::GunOf(*player)->FireEnabled());
  EXPECT_GT(losses, 4) << "the measured frames did hold a duel";
}

}  // namespace
