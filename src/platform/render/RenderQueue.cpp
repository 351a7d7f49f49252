#include "platform/render/RenderQueue.h"

#include <algorithm>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Platform {

void RenderQueue::Sort() {
  std::sort(_items.begin(), _items.end(), [](const DrawItem& a, const DrawItem& b) {
    const Material& ma = *a.material;
    const Material& mb = *b.material;
    if (ma.renderQueue() != mb.renderQueue()) return ma.renderQueue() < mb.renderQueue();
    if (ma.shader() != mb.shader()) return ma.shader() < mb.shader();
    if (ma.id() != mb.id()) return ma.id() < mb.id();
    if (a.mesh->id() != b.mesh->id()) return a.mesh->id() < b.mesh->id();
    return a.order < b.order;
  });
}

}  // namespace Platform
