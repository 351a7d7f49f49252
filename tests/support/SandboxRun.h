#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/host/Engine.h"
#include "platform/render/RenderService.h"

namespace App {
class SandboxStart;
}

namespace TestSupport {

// The whole game scene with the sandbox start, booted headless on the null
// renderer with a seed and a data folder of its own; the console log stays
// quiet while it lives.
class SandboxRun {
 public:
  SandboxRun(const std::string& dataDirectory, unsigned seed, int sandboxDashers, bool autopilot,
             const std::function<void(App::SandboxStart&)>& configure = {});
  ~SandboxRun();

  void Frames(int n, float dt = 1.f / 60.f);
  App::SandboxStart& sandbox() { return *_sandbox; }
  Platform::Engine& engine() { return _engine; }

 private:
  int _prepared;  // the data folder is set before the engine is made
  Platform::Engine _engine;
  std::unique_ptr<Platform::RenderService> _render;
  App::SandboxStart* _sandbox = nullptr;
};

}  // namespace TestSupport
