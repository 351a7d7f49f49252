/*
 * Keeps recent positions in a ring and turns them into a camera-facing ribbon. Simulate drops
 * expired points, then adds the current position once the object has moved far enough;
 * CollectDraws rebuilds the mesh from those points and queues it. The bounds need no walk over the
 * points: those before _split each store the box from themselves up to the split, and _back covers
 * the rest.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQueue.h"

namespace Platform {

TrailRenderer::TrailRenderer() : _ribbon(std::make_unique<Mesh>()) {
  RequestSimulation();
  _points.resize(kRing);
}

TrailRenderer::~TrailRenderer() = default;

void TrailRenderer::Awake() {
  if (!_material) {
    static const std::shared_ptr<Material> shared = Material::Create(ShaderKind::Trail);
    _material = shared;
  }
  _ribbon->vertices.reserve(kMaxPoints * 2 + 2);
  _ribbon->indices.reserve(kMaxPoints * 6);
}

void TrailRenderer::Clear() {
  _first = _count = _split = 0;
  _hasAnchor = false;
}

// Takes points off the old end; count must not exceed _count. While front points remain, the new
// oldest already holds its box. Otherwise the fronts are rebuilt from newest to oldest over all
// that is left, taking in what _back covered: with _split 1 and _count 5, dropping 1 leaves 4
// points and _split 4.
void TrailRenderer::DropOldest(std::size_t count) {
  _first = Slot(count);
  _count -= count;
  if (count < _split) {
    _split -= count;
    return;
  }
  _split = _count;
  for (std::size_t k = _split; k-- > 0;) {
    Point& p = _points[Slot(k)];
    if (k + 1 < _split) {
      const Span& after = At(k + 1).front;
      p.front = {glm::min(after.lo, p.position), glm::max(after.hi, p.position)};
    } else {
      p.front = {p.position, p.position};
    }
  }
}

void TrailRenderer::Push(const Vector3& position, float time) {
  Point& p = _points[Slot(_count)];
  p.position = position;
  p.time = time;
  if (_count == 0) {
    p.front = {position, position};
    _split = 1;
  } else if (_count == _split) {
    // The fronts reach the previous point, so _back starts over here and whatever it held is out
    // of date.
    _back = {position, position};
  } else {
    _back = {glm::min(_back.lo, position), glm::max(_back.hi, position)};
  }
  ++_count;
}

void TrailRenderer::Simulate(float) {
  const float now = Time::time();
  // Expire: a point older than the trail's time leaves.
  std::size_t drop = 0;
  while (drop < _count && now - At(drop).time > time) ++drop;
  if (drop > 0) DropOldest(drop);
  // Expiry comes before this test, so a trail that stopped emitting still runs out.
  if (!emitting) return;
  const Vector3 here = transform().position();
  // A point where the object has come at least the vertex distance from the
  // last one emitted (even if that one has expired since).
  if (!_hasAnchor || glm::length(here - _anchor) >= minVertexDistance) {
    // A full ring gives up its oldest point, or Push would write over it.
    if (_count >= kRing) DropOldest(1);
    Push(here, now);
    _anchor = here;
    _hasAnchor = true;
  }
}

Bounds TrailRenderer::worldBounds() const {
  const Vector3 here = transform().position();
  Vector3 lo = here, hi = here;
  if (_split > 0) {
    const Span& front = _points[_first].front;
    lo = glm::min(lo, front.lo);
    hi = glm::max(hi, front.hi);
  }
  if (_count > _split) {
    lo = glm::min(lo, _back.lo);
    hi = glm::max(hi, _back.hi);
  }
  const Vector3 w(std::fmax(startWidth, endWidth) * 0.5f);
  Bounds b;
  b.SetMinMax(lo - w, hi + w);
  return b;
}

void TrailRenderer::BuildRibbon(const Vector3& cameraPosition, float now) const {
  Mesh& m = *_ribbon;
  m.Clear();
  const std::size_t n = _count;
  // The object's current position is the newest end.
  const Vector3 head = transform().position();
  // A head on top of the newest point would add a segment without a direction, so it is left out.
  const bool addHead = emitting && (n == 0 || glm::length(head - At(n - 1).position) > 1e-4f);
  const std::size_t count = n + (addHead ? 1 : 0);
  if (count < 2) return;
  auto pointAt = [&](std::size_t i) { return i < n ? At(i).position : head; };
  auto ageAt = [&](std::size_t i) { return i < n ? Mathf::Clamp01((now - At(i).time) / std::fmax(time, 1e-4f)) : 0.f; };
  for (std::size_t i = 0; i < count; ++i) {
    const Vector3 p = pointAt(i);
    const Vector3 prev = pointAt(i == 0 ? 0 : i - 1), next = pointAt(i + 1 < count ? i + 1 : i);
    const Vector3 tangent = SafeNormalize(next - prev);
    Vector3 side = SafeNormalize(glm::cross(tangent, cameraPosition - p));
    // The cross product vanishes where the trail runs straight at the camera; a fixed side keeps
    // the ribbon's width there.
    if (side == Vec3::zero) side = Vec3::right;
    const float age = ageAt(i);
    const float width = Mathf::LerpUnclamped(startWidth, endWidth, age) * 0.5f;
    const Color c = LerpColor(startColor, endColor, age);
    const Vector3 normal = SafeNormalize(cameraPosition - p);
    m.AddVertex(p - side * width, normal, c);
    m.AddVertex(p + side * width, normal, c);
  }
  for (std::size_t i = 0; i + 1 < count; ++i) {
    // Point i owns vertices 2i and 2i + 1, so 3 points give 6 vertices and 2 quads, 12 indices.
    auto a = static_cast<std::uint32_t>(i * 2);
    // Double sided: winding does not matter to the trail shader.
    m.indices.insert(m.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  m.MarkModified();
}

void TrailRenderer::CollectDraws(RenderQueue& queue, const RenderContext& ctx) const {
  if (!_material) return;
  BuildRibbon(ctx.cameraPosition, Time::time());
  if (_ribbon->indices.empty()) return;
  // The vertices are already in world space, hence the identity matrix.
  queue.Add(*_ribbon, *_material, glm::mat4(1.f), _material->color());
}

}  // namespace Platform
