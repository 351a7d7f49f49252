#pragma once
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/render/RenderQueue.h"

namespace TestSupport {

// A drawing backend that draws nothing and keeps each frame's draw list, so
// a headless test sees what a window would be asked to draw.
class CaptureBackend final : public Platform::RenderBackend {
 public:
  bool headless() const override { return false; }
  void Draw(const Platform::RenderFrame& frame) override { items = frame.queue->items(); }
  std::vector<Platform::DrawItem> items;
};

}  // namespace TestSupport
