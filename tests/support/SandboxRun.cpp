/*
 * Boots the game scene with the sandbox start and steps it frame by frame on the null renderer.
 * Folder and seed are set before the boot, and the caller's configure hook runs inside it, right
 * after the scene is built.
 */
#include "support/SandboxRun.h"

#include <filesystem>

#include "app/SandboxScene.h"
#include "app/SandboxStart.h"
#include "content/GameScene.h"
#include "platform/app/Application.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"

namespace TestSupport {

namespace {
// Before the engine exists: it reads the data folder when it boots.
int Prepare(const std::string& dataDirectory) {
  // Files already in the folder are kept, so a second run on the same folder starts from what the
  // first one saved.
  std::filesystem::create_directories(dataDirectory);
  Platform::Application::SetPersistentDataPath(dataDirectory);
  Platform::Log::SetConsoleEnabled(false);
  return 0;
}
}  // namespace

SandboxRun::SandboxRun(const std::string& dataDirectory, unsigned seed, int sandboxDashers, bool autopilot,
                       const std::function<void(App::SandboxStart&)>& configure)
    : _prepared(Prepare(dataDirectory)) {
  Platform::Random::InitState(seed);
  Content::GameScene::RegisterTemplates();
  _engine.Boot([&](Platform::Scene& scene) {
    _sandbox = &App::BuildSandboxScene(scene, sandboxDashers, autopilot);
    // Runs before the first call of Frames, so the sandbox can be adjusted before it is stepped.
    if (configure) configure(*_sandbox);
  });
  _render = std::make_unique<Platform::RenderService>(std::make_unique<Platform::NullRenderBackend>());
  _engine.AddService(_render.get());
}

SandboxRun::~SandboxRun() {
  // The engine must let go of the raw pointer before _render is destroyed.
  _engine.RemoveService(_render.get());
  Platform::Log::SetConsoleEnabled(true);
}

void SandboxRun::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) _engine.Frame(dt);
}

}  // namespace TestSupport
