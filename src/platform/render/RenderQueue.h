#pragma once
#include <algorithm>
#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

class Mesh;
class Material;

// One instance to draw: the backend groups consecutive items with the same
// material and mesh into a single instanced draw.
struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  glm::mat4 model{1.f};
  Color color{1.f};
  // Shader-driven clip values: "_TexIndex", "_Length", "_StartAnimTime", spare.
  Vector4 params{0.f};
  std::uint32_t order = 0;  // insertion index, breaks ties deterministically
  float depth = 0.f;        // along the camera's forward, set by Sort
};

// The frame's draw list, filled by renderers and sorted once.
class RenderQueue {
 public:
  // Keeps room for `minimum` items and for half again as many as the last
  // frame drew, so the queue settles at its size instead of growing in play.
  void Clear(std::size_t minimum = 0) {
    const std::size_t want = std::max(minimum, _items.size() + _items.size() / 2);
    if (want > _items.capacity()) _items.reserve(want * 2);
    _items.clear();
    _translation = Vector3(0.f);
  }
  std::size_t capacity() const { return _items.capacity(); }
  void Add(const Mesh& mesh, const Material& material, const glm::mat4& model, const Color& color,
           const Vector4& params = Vector4(0.f)) {
    _items.push_back({&mesh, &material, model, color, params, static_cast<std::uint32_t>(_items.size()), 0.f});
    _items.back().model[3] += Vector4(_translation, 0.f);
  }
  // Moves everything added from now on by a world offset (the copies of a
  // render group); zero until changed, reset by Clear.
  void SetTranslation(const Vector3& offset) { _translation = offset; }
  // By render queue, shader, material and mesh; within a batch opaque
  // instances front to back (the depth test then skips hidden pixels early)
  // and blended ones back to front; then insertion.
  void Sort(const Vector3& cameraPosition, const Vector3& cameraForward);
  const std::vector<DrawItem>& items() const { return _items; }
  std::size_t size() const { return _items.size(); }

 private:
  std::vector<DrawItem> _items;
  Vector3 _translation{0.f};
};

// Everything a backend needs for one picture.
struct RenderFrame {
  int width = 0, height = 0;  // pixels
  // The world is drawn at this part of the full size and stretched to it.
  float resolutionScale = 1.f;
  bool hasCamera = false;
  glm::mat4 view{1.f}, projection{1.f}, viewProjection{1.f}, inverseViewProjection{1.f};
  Vector3 cameraPosition{0.f};
  Color clearColor{0.f, 0.f, 0.f, 1.f};
  const Material* sky = nullptr;
  Vector3 lightDirection{0.f, -1.f, 0.f};
  Color lightColor{1.f};
  Color ambientSky{0.5f}, ambientGround{0.3f};
  bool fog = false;
  Color fogColor{1.f};
  float fogStart = 0.f, fogEnd = 1.f;
  Vector3 bendPivot{0.f};
  float bendStrength = 0.f;
  float time = 0.f;
  const RenderQueue* queue = nullptr;
};

}  // namespace Platform
