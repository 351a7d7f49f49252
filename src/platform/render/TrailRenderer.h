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
  int positionCount() const { return static_cast<int>(_count); }
  Vector3 GetPosition(int index) const { return At(static_cast<std::size_t>(index)).position; }
  float GetPointTime(int index) const { return At(static_cast<std::size_t>(index)).time; }

  void SetSharedMaterial(std::shared_ptr<Material> m) { _material = std::move(m); }
  const std::shared_ptr<Material>& sharedMaterial() const { return _material; }

  Bounds worldBounds() const override;
  void CollectDraws(RenderQueue& queue, const RenderContext& context) const override;
  void Simulate(float deltaTime) override;

 protected:
  void Awake() override;

 private:
  struct Span {
    Vector3 lo, hi;
  };
  // A point, and for a point of the front (below) the span of the points
  // from it to the front's end: read with the time that expires it, so the
  // box costs no other memory read.
  struct Point {
    Vector3 position;
    float time;
    Span front;
  };
  static constexpr std::size_t kRing = kMaxPoints;
  std::size_t Slot(std::size_t index) const { return (_first + index) % kRing; }
  const Point& At(std::size_t index) const { return _points[Slot(index)]; }
  void BuildRibbon(const Vector3& cameraPosition, float now) const;
  void DropOldest(std::size_t count);
  void Push(const Vector3& position, float time);

  // A ring of kMaxPoints: _count points from _first on, oldest first.
  std::vector<Point> _points;
  std::size_t _first = 0, _count = 0;
  // The points' box is kept as they come and go, as a queue of two stacks:
  // the points below _split are the front, each with its span; _back spans
  // the points from _split on. When the front runs out it is made anew of
  // every point, so it is empty only with the ring.
  std::size_t _split = 0;
  Span _back{};
  Vector3 _anchor{0.f};
  bool _hasAnchor = false;
  std::shared_ptr<Material> _material;
  std::unique_ptr<Mesh> _ribbon;  // rebuilt when drawn
};

}  // namespace Platform
