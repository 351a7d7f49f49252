#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/AppScene.h"
#include "app/Autopilot.h"
#include "content/GameScene.h"
#include "dashers/Dasher.h"
#include "platform/app/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/host/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderService.h"
#include "support/AllocationCounter.h"

namespace {

// The whole game scene playing a match: the autopiloted player and the
// matchmaker's bots eating, colliding and wrapping around the edges. Once
// warm, a frame must not touch the heap.
TEST(MatchSteadyStateTest, AWarmMatchFrameAllocatesNothing) {
  const std::filesystem::path data = std::filesystem::path(DASHERS_BINARY_DIR) / "artifacts" / "steady-state";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  Platform::Application::SetPersistentDataPath(data.string());
  Platform::Log::SetConsoleEnabled(false);
  Platform::Engine engine;
  Platform::Random::InitState(99);
  Content::GameScene::RegisterTemplates();
  App::AppScene app;
  engine.Boot([&](Platform::Scene& scene) { app = App::BuildAppScene(scene, true); });
  // Stay in this match: the next level's load is not a steady frame.
  app.autopilot->pressResultButtons = false;
  Platform::RenderService render(std::make_unique<Platform::NullRenderBackend>());
  engine.AddService(&render);
  const float dt = 1.f / 60.f;
  for (int i = 0; i < 600; ++i) engine.Frame(dt);
  Dashers::Dasher* player = app.autopilot->player();
  ASSERT_NE(player, nullptr);
  const int massBefore = player->Mass();

  std::size_t allocations = 0;
  {
    TestSupport::AllocationCounter counter;
    for (int i = 0; i < 300; ++i) engine.Frame(dt);
    allocations = counter.count();
  }
  engine.RemoveService(&render);
  Platform::Log::SetConsoleEnabled(true);
  EXPECT_EQ(allocations, 0u);
  // The measured frames did play: the autopilot kept eating.
  EXPECT_GT(player->Mass(), massBefore);
}

}  // namespace
