#include "support/WindowFixture.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "content/GameScene.h"
#include "platform/app/Application.h"
#include "platform/bend/WorldBendController.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "support/PrivateFolder.h"

namespace TestSupport {

void WindowFixture::PrepareGame(const char* dataFolder, unsigned seed) {
  // A folder of this run alone: two cases of one fixture may run at once.
  const auto dataDir = TestSupport::PrivateFolder() / dataFolder;
  std::filesystem::remove_all(dataDir);
  Platform::Application::SetPersistentDataPath(dataDir.string());
  Platform::Random::InitState(seed);
  Content::GameScene::RegisterTemplates();
}

Rgb CapturedPixel(const Platform::SdlHost& host, int x, int y) {
  const int w = host.capturedWidth(), h = host.capturedHeight();
  if (w <= 0 || h <= 0) {
    ADD_FAILURE() << "no frame was captured";
    return {0, 0, 0};
  }
  EXPECT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << "off screen " << x << "," << y;
  // The check above does not stop the test, so the clamp keeps the index inside the buffer.
  x = std::clamp(x, 0, w - 1);
  y = std::clamp(y, 0, h - 1);
  const auto& px = host.capturedPixels();
  // Four bytes a pixel, row by row: in a picture 100 wide, (3, 2) starts at (2 * 100 + 3) * 4 =
  // 812. Widening before the product keeps it out of int range trouble.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
  return {px[i], px[i + 1], px[i + 2]};
}

Rgb CapturedPixelAt(const Platform::SdlHost& host, const Platform::Camera& camera, const Platform::Vector3& world) {
  const Platform::Vector3 s = camera.WorldToScreenPoint(world);
  return CapturedPixel(host, static_cast<int>(s.x), static_cast<int>(s.y));
}

void WindowFixture::SetUpTestSuite() {
  // Mesa's software GL draws these small pictures in the calling thread: no
  // worker per core to start, oversubscribe a two-core run, or be stopped by
  // the leak checker. A value given from outside wins.
  setenv("LP_NUM_THREADS", "0", 0);
  // A case that prepares no game still saves on quit: into this run's folder,
  // not a Data folder wherever the program was started.
  Platform::Application::SetPersistentDataPath((TestSupport::PrivateFolder() / "window").string());
  if (!s_display) s_display = Platform::VirtualDisplay::Acquire(&s_reason);
}

void WindowFixture::TearDownTestSuite() { s_display.reset(); }

void WindowFixture::SetUp() {
  // The skip returns from this function alone, so a derived SetUp that calls it has to check
  // IsSkipped before it uses the host.
  if (!s_display) GTEST_SKIP() << "no display for the window tests: " << s_reason;
  engine = std::make_unique<Platform::Engine>();
  Platform::SdlHostOptions options;
  ConfigureWindow(options);
  // Set after ConfigureWindow, so a suite's override cannot change these two.
  options.hidden = true;
  options.msaaSamples = 0;
  host = std::make_unique<Platform::SdlHost>(*engine, options);
  if (!host->ok()) GTEST_SKIP() << "no OpenGL 3.3 window: " << host->error();
  engine->Boot([this](Platform::Scene& scene) { BuildFirstScene(scene); });
}

void WindowFixture::TearDown() {
  // The host was built on a reference to the engine, so it goes first. After a skip either pointer
  // may still be null, which reset accepts.
  host.reset();
  engine.reset();
}

void WindowFixture::CaptureArtifact(const std::string& file) {
  const std::string path = std::string(DASHERS_BINARY_DIR) + "/artifacts/" + file;
  std::filesystem::remove(path);  // the last run's picture proves nothing
  host->CaptureNextFrame(path);
  host->RunFrame(1.f / 60.f);
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
}

Rgb WindowFixture::BentWorldPixelAt(const Platform::Vector3& world) const {
  const auto* bend = engine->scene().FindObjectOfType<Platform::WorldBendController>();
  if (!bend) {
    ADD_FAILURE() << "the scene has no world bend";
    return {0, 0, 0};
  }
  return PixelAt(bend->TransformPosition(world));
}

Rgb WindowFixture::PixelAt(const Platform::Vector3& world) const {
  if (!camera) {
    ADD_FAILURE() << "the test set no camera";
    return {0, 0, 0};
  }
  return CapturedPixelAt(*host, *camera, world);
}

}  // namespace TestSupport
