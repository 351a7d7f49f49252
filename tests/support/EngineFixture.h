#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/host/Engine.h"
#include "platform/host/HeadlessHost.h"

namespace TestSupport {

// A fresh engine with its start-up hooks run and a headless host to step it.
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture();
  ~EngineFixture() override;

  Platform::Scene& scene() { return engine->scene(); }
  Platform::GameObject& Make(const char* name, Platform::Transform* parent = nullptr) {
    return scene().CreateGameObject(name, parent);
  }
  void Frames(int n) { host->RunFrames(n); }
  void Seconds(float s) { host->RunSeconds(s); }

  std::string dataDirectory;
  std::unique_ptr<Platform::Engine> engine;
  std::unique_ptr<Platform::HeadlessHost> host;
};

}  // namespace TestSupport
