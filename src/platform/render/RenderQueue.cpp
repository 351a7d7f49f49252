/*
 * Orders the frame's items so that those sharing a material and mesh lie next to each other, ready
 * for instancing.
 */
#include "platform/render/RenderQueue.h"

#include <algorithm>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Platform {

void RenderQueue::Sort(const Vector3& cameraPosition, const Vector3& cameraForward) {
  for (DrawItem& i : _items) i.depth = glm::dot(Vector3(i.model[3]) - cameraPosition, cameraForward);
  std::sort(_items.begin(), _items.end(), [](const DrawItem& a, const DrawItem& b) {
    const Material& ma = *a.material;
    const Material& mb = *b.material;
    if (ma.renderQueue() != mb.renderQueue()) return ma.renderQueue() < mb.renderQueue();
    if (ma.shader() != mb.shader()) return ma.shader() < mb.shader();
    if (ma.id() != mb.id()) return ma.id() < mb.id();
    if (a.mesh->id() != b.mesh->id()) return a.mesh->id() < b.mesh->id();
    // Within one batch, depths 2 and 5 are drawn as 2, 5 when opaque and 5, 2 when transparent.
    if (a.depth != b.depth) return ma.transparent() ? a.depth > b.depth : a.depth < b.depth;
    // std::sort is not stable, so equal items need this to keep their order.
    return a.order < b.order;
  });
}

}  // namespace Platform
