#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/SandboxScene.h"
#include "app/SandboxStart.h"
#include "content/GameScene.h"
#include "dashers/Dasher.h"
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

// The whole game scene with the autopiloted player and a few grown dashers
// eating, colliding and wrapping around the edges: once warm, a frame must not
// touch the heap.
TEST(SandboxSteadyStateTest, AWarmMatchFrameAllocatesNothing) {
  const std::filesystem::path data = std::filesystem::path(DASHERS_BINARY_DIR) / "artifacts" / "steady-state";
  std::filesystem::create_directories(data);
  Platform::Application::SetPersistentDataPath(data.string());
  Platform::Log::SetConsoleEnabled(false);
  Platform::Engine engine;
  Platform::Random::InitState(99);
  Content::GameScene::RegisterTemplates();
  App::SandboxStart* sandbox = nullptr;
  engine.Boot([&](Platform::Scene& scene) {
    sandbox = &App::BuildSandboxScene(scene, 4, true);
    sandbox->playerStartMass = 40;
    sandbox->botMassMin = 30;
    sandbox->botMassMax = 50;
  });
  Platform::RenderService render(std::make_unique<Platform::NullRenderBackend>());
  engine.AddService(&render);
  const float dt = 1.f / 60.f;
  for (int i = 0; i < 600; ++i) engine.Frame(dt);
  ASSERT_NE(sandbox->player(), nullptr);
  const int massBefore = sandbox->player()->Mass();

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
  EXPECT_GT(sandbox->player()->Mass(), massBefore);
}

}  // namespace
