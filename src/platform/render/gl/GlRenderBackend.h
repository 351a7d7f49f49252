#pragma once
#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"

namespace Platform {

// OpenGL 3.3 core backend: instanced draws of the sorted draw list, the sky,
// the world bend in the vertex stage, one directional light and fog. Needs a
// current GL context; entry points come through the given loader.
class GlRenderBackend final : public RenderBackend {
 public:
  using ProcLoader = void* (*)(const char* name);
  // Null with a message when the context lacks something.
  static std::unique_ptr<GlRenderBackend> Create(ProcLoader loader, std::string* error);
  ~GlRenderBackend() override;

  bool headless() const override { return false; }
  void Draw(const RenderFrame& frame) override;
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  const std::string& deviceName() const;
  // Meshes with a copy on the GPU; one not drawn for a while gives its copy up.
  std::size_t meshesOnGpu() const;

  struct Impl;

 private:
  explicit GlRenderBackend(std::unique_ptr<Impl> impl);
  void DrawWorld(const RenderFrame& frame, int width, int height);
  std::unique_ptr<Impl> _impl;
};

}  // namespace Platform
