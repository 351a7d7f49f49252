// Five seconds of autoplay in a hidden window, then the picture: the player's
// tower and the ground must be where the camera (and the world bend) put them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/SandboxScene.h"
#include "app/SandboxStart.h"
#include "content/DasherTemplates.h"
#include "content/GameScene.h"
#include "dashers/Dasher.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/bend/WorldBendController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/host/Engine.h"
#include "platform/host/SdlHost.h"
#include "platform/host/VirtualDisplay.h"
#include "platform/render/Camera.h"
#include "support/WindowFixture.h"

namespace {

using TestSupport::Rgb;

TEST(GameScreenshotTest, PlayersTowerAndGroundAreWhereTheCameraPutsThem) {
  std::string why;
  auto display = Platform::VirtualDisplay::Acquire(&why);
  if (!display) GTEST_SKIP() << "no display: " << why;
  const auto dataDir = std::filesystem::temp_directory_path() / "dashers-screenshot-test";
  std::filesystem::remove_all(dataDir);
  Platform::Application::SetPersistentDataPath(dataDir.string());

  Platform::Engine engine;
  Platform::Random::InitState(5);
  Content::GameScene::RegisterTemplates();
  Platform::SdlHostOptions options;
  options.hidden = true;
  options.msaaSamples = 0;
  Platform::SdlHost host(engine, options);
  if (!host.ok()) GTEST_SKIP() << "no OpenGL 3.3 window: " << host.error();
  App::SandboxStart* sandbox = nullptr;
  engine.Boot([&](Platform::Scene& scene) {
    sandbox = &App::BuildSandboxScene(scene, 4, true);
  });
  host.RunFrames(300);  // 5 s
  const std::string path = std::string(DASHERS_BINARY_DIR) + "/artifacts/game_autoplay_5s.png";
  host.CaptureNextFrame(path);
  host.RunFrame(1.f / 60.f);
  ASSERT_TRUE(std::filesystem::exists(path));

  Dashers::Dasher* player = sandbox->player();
  ASSERT_NE(player, nullptr);
  auto* camera = Platform::Camera::main();
  ASSERT_NE(camera, nullptr);
  auto* bend = engine.scene().FindObjectOfType<Platform::WorldBendController>();
  ASSERT_NE(bend, nullptr);
  // Where the camera shows a point of the bent world.
  auto pixelAt = [&](const Platform::Vector3& world) {
    return TestSupport::CapturedPixelAt(host, *camera, bend->TransformPosition(world));
  };

  // The tower is the player's red: its middle tile, seen from the camera.
  const float towerHeight = static_cast<float>(player->TowerSize()) * Content::DasherTemplates::Assets().tileHeight;
  ASSERT_GT(player->TowerSize(), 3) << "the autopilot should have eaten something in 5 s";
  const Platform::Vector3 base = player->transform().position();
  const Rgb tower = pixelAt(base + Platform::Vector3(0.f, towerHeight * 0.5f, 0.f));
  EXPECT_GT(tower.r, tower.g + 60) << "(" << tower.r << "," << tower.g << "," << tower.b << ")";
  EXPECT_GT(tower.r, tower.b + 60);
  // Ground a few units in front of the player (towards the camera's view):
  // green grass unless something stands there, so try a few spots.
  int green = 0;
  for (float dx : {-4.f, 4.f, -7.f, 7.f})
    for (float dz : {6.f, 9.f}) {
      const Rgb g = pixelAt(base + Platform::Vector3(dx, 0.f, dz));
      green += (g.g > g.r + 15 && g.g > g.b + 15) ? 1 : 0;
    }
  EXPECT_GE(green, 4) << "the ground should show around the player";
}

}  // namespace
