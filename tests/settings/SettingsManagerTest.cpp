/*
 * Checks what happens when a SettingsManager starts: it publishes its settings asset through
 * Settings, loads the asset's local values and fixes the frame rate. Most tests add it to an
 * inactive object, fill in its fields and then activate it, because activation is when the fields
 * are used. Without an asset it logs an error and stays not ready.
 */
#include <gtest/gtest.h>

#include "SettingsTestSupport.h"
#include "platform/app/Application.h"
#include "platform/log/LogCapture.h"
#include "settings/GameSettings.h"
#include "settings/Settings.h"
#include "settings/SettingsManager.h"

using namespace RuntimeSettings;

namespace {

class SettingsManagerTest : public SettingsTests::SettingsFixture {};

TEST_F(SettingsManagerTest, InstallsTheSettingsAndFixesTheFrameRateWhenCreated) {
  // Starts from values that differ from the expected 60 and false, so the checks below prove the
  // manager changed them.
  Platform::Application::SetTargetFrameRate(144);
  Platform::Application::SetVSync(true);
  auto asset = std::make_shared<RemoteAdapter::GameSettings>();
  SettingsTypes::LocalSettingsData e;
  e.Id = "Level_MaxFoodCount";
  e.UseRemoteSettings = false;
  e.IntValue = 120;
  asset->_localProperties.push_back(e);

  EXPECT_EQ(Settings::GameSettings(), nullptr);
  EXPECT_FALSE(SettingsManager::IsReady());
  auto& go = MakeInactive("Settings");
  auto& manager = go.AddComponent<SettingsManager>();
  manager.GameSettings = asset;
  // Adding the component and assigning the asset are not enough; readiness comes with activation.
  EXPECT_FALSE(SettingsManager::IsReady());
  go.SetActive(true);

  EXPECT_TRUE(SettingsManager::IsReady());
  EXPECT_EQ(Settings::GameSettings(), asset.get());
  EXPECT_EQ(Settings::GameSettings()->GetInt("Level_MaxFoodCount"), 120);  // defaults pushed
  EXPECT_EQ(Platform::Application::targetFrameRate(), 60);
  EXPECT_FALSE(Platform::Application::vSync());
}

TEST_F(SettingsManagerTest, UsesItsOwnTargetFrameRate) {
  auto& go = MakeInactive("Settings");
  auto& manager = go.AddComponent<SettingsManager>();
  // Must be set before activation, which is when the rate is applied.
  manager._targetFrameRate = 30;
  manager.GameSettings = std::make_shared<RemoteAdapter::GameSettings>();
  go.SetActive(true);
  EXPECT_EQ(Platform::Application::targetFrameRate(), 30);
}

TEST_F(SettingsManagerTest, WithoutAnAssetItReportsItAndIsNotReady) {
  Platform::LogCapture log;
  // Created on an active object, so the component starts inside AddComponent, before an asset
  // could be assigned.
  engine->scene().CreateGameObject("Settings").AddComponent<SettingsManager>();
  EXPECT_FALSE(SettingsManager::IsReady());
  EXPECT_EQ(Settings::GameSettings(), nullptr);
  EXPECT_EQ(log.Count(Platform::LogLevel::Error, "SettingsManager:: (Settings) Component not assigned"), 1);
}

TEST_F(SettingsManagerTest, ANewEngineStartsWithoutSettings) {
  auto& go = MakeInactive("Settings");
  go.AddComponent<SettingsManager>().GameSettings = std::make_shared<RemoteAdapter::GameSettings>();
  go.SetActive(true);
  ASSERT_TRUE(SettingsManager::IsReady());
  // Tears the old engine down fully before building the next, so the checks see only what a new
  // engine starts with.
  host.reset();
  engine.reset();
  engine = std::make_unique<Platform::Engine>();
  EXPECT_FALSE(SettingsManager::IsReady());
  EXPECT_EQ(Settings::GameSettings(), nullptr);
}

}  // namespace
