#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/host/Engine.h"
#include "platform/host/SdlHost.h"
#include "platform/host/VirtualDisplay.h"

namespace Platform {
class Camera;
class Scene;
}  // namespace Platform

namespace TestSupport {

struct Rgb {
  int r, g, b;
};

// A pixel of the host's last captured frame, rows counted from the bottom. A
// point outside the picture fails the test and reads the nearest edge pixel.
Rgb CapturedPixel(const Platform::SdlHost& host, int x, int y);
// The captured pixel where the camera shows a world point.
Rgb CapturedPixelAt(const Platform::SdlHost& host, const Platform::Camera& camera, const Platform::Vector3& world);

// A hidden window on a display (a private Xvfb when none is around) over an
// engine booted after it; every test skips with the reason when no display or
// GL context is to be had.
class WindowFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  // A suite's window choices (size); hidden and without multisampling always.
  virtual void ConfigureWindow(Platform::SdlHostOptions& options) { (void)options; }
  // The first scene, built at boot once the window exists (empty by default).
  virtual void BuildFirstScene(Platform::Scene& scene) { (void)scene; }

  void SetUp() override;
  void TearDown() override;
  // For a suite that plays the whole game: a fresh data folder under the
  // build's artifacts, the seed, and the game's templates; call before SetUp.
  static void PrepareGame(const char* dataFolder, unsigned seed);

  // Draws the next frame into the build's artifacts/<file> and reads it back;
  // a fatal failure when the picture was not written.
  void CaptureArtifact(const std::string& file);
  Rgb Pixel(int x, int y) const { return CapturedPixel(*host, x, y); }
  // Through the fixture's camera, which the test sets.
  Rgb PixelAt(const Platform::Vector3& world) const;
  // The same for a point of the game scene's bent world, where the camera
  // shows it once the bend has moved it.
  Rgb BentWorldPixelAt(const Platform::Vector3& world) const;

  std::unique_ptr<Platform::Engine> engine;
  std::unique_ptr<Platform::SdlHost> host;
  Platform::Camera* camera = nullptr;

 private:
  static inline std::unique_ptr<Platform::VirtualDisplay> s_display;
  static inline std::string s_reason;
};

}  // namespace TestSupport
