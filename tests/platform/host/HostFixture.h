#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/host/Engine.h"
#include "platform/host/SdlHost.h"
#include "platform/host/VirtualDisplay.h"

// A hidden SdlHost window on a display (a private Xvfb when none is around);
// every test skips with the reason when no display or GL context is had.
class HostFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite() { s_display.reset(); }

  void SetUp() override {
    if (!s_display) GTEST_SKIP() << "no display for the window tests: " << s_reason;
    engine = std::make_unique<Platform::Engine>();
    engine->Boot();
    Platform::SdlHostOptions o;
    o.hidden = true;
    o.msaaSamples = 0;
    host = std::make_unique<Platform::SdlHost>(*engine, o);
    if (!host->ok()) GTEST_SKIP() << "no OpenGL 3.3 window: " << host->error();
  }
  void TearDown() override {
    host.reset();
    engine.reset();
  }

  static inline std::unique_ptr<Platform::VirtualDisplay> s_display;
  static inline std::string s_reason;
  std::unique_ptr<Platform::Engine> engine;
  std::unique_ptr<Platform::SdlHost> host;
};
