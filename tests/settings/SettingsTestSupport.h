#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/host/Engine.h"
#include "platform/host/HeadlessHost.h"

namespace SettingsTests {

// A booted engine whose persistent data directory is a fresh temporary folder
// (where the remote configuration file and the profile live).
class SettingsFixture : public ::testing::Test {
 protected:
  SettingsFixture();
  ~SettingsFixture() override;

  void WriteText(const std::string& fileName, const std::string& text) const;
  void WriteRemote(const std::string& json) const;
  // An object that is inactive, so components added to it get their fields
  // set before their Awake, which activating it then runs.
  Platform::GameObject& MakeInactive(const char* name);

  std::filesystem::path dir;
  std::unique_ptr<Platform::Engine> engine;
  std::unique_ptr<Platform::HeadlessHost> host;

 private:
  std::string _previousDataPath;
};

std::filesystem::path AssetPath(const std::string& relative);

}  // namespace SettingsTests
