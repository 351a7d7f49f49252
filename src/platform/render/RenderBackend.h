#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

struct RenderFrame;

// What draws a frame: the OpenGL backend in a window, the null one headless.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // True when nothing is drawn (no draw list is built for it).
  virtual bool headless() const = 0;
  virtual void Draw(const RenderFrame& frame) = 0;
  // Reads the current back buffer as RGBA rows, bottom row first.
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    (void)rgba;
    width = height = 0;
    return false;
  }
  // Draw calls and instances of the last frame.
  int lastDrawCalls() const { return _drawCalls; }
  int lastInstances() const { return _instances; }

 protected:
  int _drawCalls = 0;
  int _instances = 0;
};

class NullRenderBackend final : public RenderBackend {
 public:
  bool headless() const override { return true; }
  void Draw(const RenderFrame&) override {}
};

}  // namespace Platform
