#include "platform/render/Renderer.h"

#include "platform/core/Transform.h"
#include "platform/host/Engine.h"
#include "platform/render/RenderGroup.h"

namespace Platform {
namespace {
struct Registry {
  std::vector<Renderer*> list;
  std::vector<Renderer::CullEntry> cull;  // entry for entry with list
  Renderer::CullBoxes boxes;              // entry for entry with list
  std::size_t holes = 0;
};
Registry& R() {
  static Registry registry;
  return registry;
}
const bool g_renderersRegistered = Engine::RegisterReset([] {
  R().list.clear();
  R().cull.clear();
  R().boxes.Resize(0);
  R().holes = 0;
});
}  // namespace

Renderer::~Renderer() {
  if (_group) _group->Forget(*this);
  Unlist();
}

bool Renderer::isVisible() const {
  if (_group) return _enabledInScene && _group->IsPlaceVisible(_groupPlace);
  return _isVisible;
}

const std::vector<Renderer*>& Renderer::All() {
  Registry& r = R();
  if (r.holes > 0) {
    // Close the holes of disabled renderers once, keeping enabling order;
    // what stands before the first hole stays where it is.
    std::size_t kept = 0;
    while (kept < r.list.size() && r.list[kept]) ++kept;
    for (std::size_t i = kept; i < r.list.size(); ++i)
      if (Renderer* renderer = r.list[i]) {
        renderer->_listIndex = static_cast<int>(kept);
        r.cull[kept] = r.cull[i];
        r.boxes.Move(i, kept);
        r.list[kept++] = renderer;
      }
    r.list.resize(kept);
    r.cull.resize(kept);
    r.boxes.Resize(kept);
    r.holes = 0;
  }
  return r.list;
}

std::vector<Renderer::CullEntry>& Renderer::CullEntries() { return R().cull; }

Renderer::CullBoxes& Renderer::CullBoxColumns() { return R().boxes; }

Bounds Renderer::CullBoxes::Get(std::size_t i) const {
  Bounds b;
  b.center = Vector3(cx[i], cy[i], cz[i]);
  b.extents = Vector3(ex[i], ey[i], ez[i]);
  return b;
}

void Renderer::CullBoxes::Set(std::size_t i, const Bounds& b) {
  cx[i] = b.center.x;
  cy[i] = b.center.y;
  cz[i] = b.center.z;
  ex[i] = b.extents.x;
  ey[i] = b.extents.y;
  ez[i] = b.extents.z;
}

void Renderer::CullBoxes::Resize(std::size_t n) {
  for (std::vector<float>* column : {&cx, &cy, &cz, &ex, &ey, &ez}) column->resize(n);
  layerBit.resize(n);
}

void Renderer::CullBoxes::Move(std::size_t from, std::size_t to) {
  for (std::vector<float>* column : {&cx, &cy, &cz, &ex, &ey, &ez}) (*column)[to] = (*column)[from];
  layerBit[to] = layerBit[from];
}

Bounds Renderer::worldBounds() const { return Bounds(transform().position(), Vec3::zero); }

Bounds Renderer::cullBounds() const {
  return _listIndex >= 0 ? R().boxes.Get(static_cast<std::size_t>(_listIndex)) : worldBounds();
}

void Renderer::SetVisible(bool visible) {
  _isVisible = visible;
  if (_listIndex >= 0) R().cull[static_cast<std::size_t>(_listIndex)].visible = visible;
}

void Renderer::SetBoundsFollowTransform(bool follow) {
  _boundsFollowTransform = follow;
  if (_listIndex >= 0) R().cull[static_cast<std::size_t>(_listIndex)].stale = true;
}

void Renderer::OnEnable() {
  _enabledInScene = true;
  // A grouped renderer stays out; Leave lists it if it is still enabled then.
  if (!_group) List();
}

void Renderer::List() {
  if (_listIndex >= 0) return;
  _listIndex = static_cast<int>(R().list.size());
  R().list.push_back(this);
  // The slot is asked for by the cull (a group torn down may list its
  // members back while their objects go).
  R().cull.push_back(CullEntry{Transform::kNoSlot, true, _isVisible, false, _simulated});
  R().boxes.Resize(R().list.size());
}

void Renderer::OnDisable() {
  _enabledInScene = false;
  Unlist();
  _isVisible = false;
}

void Renderer::Unlist() {
  if (_listIndex < 0) return;
  // A hole, closed by the next All(): disabling a whole tower at once must
  // not shift the list once per renderer.
  Registry& r = R();
  const auto at = static_cast<std::size_t>(_listIndex);
  // After a reset has cleared the list the index can be stale, so the entry must still be this
  // renderer before it is nulled.
  if (at < r.list.size() && r.list[at] == this) {
    r.list[at] = nullptr;
    ++r.holes;
  }
  _listIndex = -1;
}

}  // namespace Platform
