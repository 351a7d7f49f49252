#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace Platform {

class Mesh;
class Material;

// A ribbon through the positions its object passed, each point living
// `time` seconds of scaled time and fading from the start to the end colour
// and width as it ages. The newest end follows the object.
class TrailRenderer final : public Renderer {
 public:
  DASHERS_COMPONENT(TrailRenderer, Renderer)
  TrailRenderer();
  ~TrailRenderer() override;

  float time = 1.f;
  float startWidth = 0.4f;
  float endWidth = 0.f;
  float minVertexDistance = 0.1f;
  Color startColor{1.f, 1.f, 1.f, 0.8f};
  Color endColor{1.f, 1.f, 1.f, 0.f};
  bool emitting = true;
  // Most points kept; the oldest go first when full.
  static constexpr int kMaxPoints = 512;

  void Clear();
  int positionCount() const { return static_cast<int>(_points.size()); }
  Vector3 GetPosition(int index) const { return _points[static_cast<std::size_t>(index)].position; }
  float GetPointTime(int index) const { return _points[static_cast<std::size_t>(index)].time; }

  void SetSharedMaterial(std::shared_ptr<Material> m) { _material = std::move(m); }
  const std::shared_ptr<Material>& sharedMaterial() const { return _material; }

  Bounds worldBounds() const override;
  void CollectDraws(RenderQueue& queue, const RenderContext& context) const override;
  void Simulate(float deltaTime) override;

 protected:
  void Awake() override;

 private:
  struct Point {
    Vector3 position;
    float time;
  };
  void BuildRibbon(const Vector3& cameraPosition, float now) const;

  std::vector<Point> _points;  // oldest first
  Vector3 _anchor{0.f};
  bool _hasAnchor = false;
  std::shared_ptr<Material> _material;
  std::unique_ptr<Mesh> _ribbon;  // rebuilt when drawn
};

}  // namespace Platform
