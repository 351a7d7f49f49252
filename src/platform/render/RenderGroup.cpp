/*
 * Keeps the link between a group and its renderers: the group's two lists point to them, and their
 * _group and _groupPlace point back. Join and Leave change the renderer's side, and the callers
 * keep the lists in step. Enabled groups also stand in one shared list, which the culling and
 * drawing walk.
 */
#include "platform/render/RenderGroup.h"

#include <algorithm>

#include "platform/host/Engine.h"
#include "platform/render/Renderer.h"

namespace Platform {
namespace {
std::vector<RenderGroup*>& Groups() {
  static std::vector<RenderGroup*> list;
  return list;
}
// The constant exists for its initialiser, which registers the clearing of the list.
const bool g_groupsRegistered = Engine::RegisterReset([] { Groups().clear(); });

void EraseFirst(std::vector<Renderer*>& list, const Renderer* r) {
  auto it = std::find(list.begin(), list.end(), r);
  if (it != list.end()) list.erase(it);
}
}  // namespace

RenderGroup::RenderGroup() { _copyRenderers.reserve(2 * kMaxCopies); }

RenderGroup::~RenderGroup() {
  // Members outlive a group torn down first: they go back to the plain list.
  for (Renderer* r : _members) Leave(*r);
  for (Renderer* r : _copyRenderers) Leave(*r);
  if (_listed) {
    auto& list = Groups();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

const std::vector<RenderGroup*>& RenderGroup::All() { return Groups(); }

void RenderGroup::OnEnable() {
  if (!_listed) Groups().push_back(this);
  _listed = true;
}

void RenderGroup::OnDisable() {
  if (_listed) {
    auto& list = Groups();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  _listed = false;
  // A disabled group is no longer culled, so its last visibility would otherwise stay set.
  _visiblePlaces = _mainCameraPlaces = 0;
}

void RenderGroup::SetCopyOffsets(const Vector3* offsets, int count) {
  _copyCount = std::clamp(count, 0, kMaxCopies);
  for (int i = 0; i < _copyCount; ++i) _copyOffsets[static_cast<std::size_t>(i)] = offsets[i];
}

void RenderGroup::Add(Renderer& renderer) {
  if (renderer._group == this) return;
  if (renderer._group) renderer._group->Remove(renderer);
  Join(renderer, 0);
  _members.push_back(&renderer);
}

void RenderGroup::Remove(Renderer& renderer) {
  if (renderer._group != this) return;
  // The place picks the list, so it must be read before Leave sets it to 0.
  EraseFirst(renderer._groupPlace == 0 ? _members : _copyRenderers, &renderer);
  Leave(renderer);
}

void RenderGroup::AddCopyRenderer(int copy, Renderer& renderer) {
  if (copy < 0 || copy >= kMaxCopies || renderer._group == this) return;
  if (renderer._group) renderer._group->Remove(renderer);
  // Place 0 means a member, so copy 0 is stored as place 1.
  Join(renderer, copy + 1);
  _copyRenderers.push_back(&renderer);
}

void RenderGroup::ClearCopyRenderers() {
  for (Renderer* r : _copyRenderers) Leave(*r);
  _copyRenderers.clear();
}

void RenderGroup::Join(Renderer& renderer, int place) {
  renderer._group = this;
  renderer._groupPlace = place;
  renderer.Unlist();
  renderer._isVisible = false;
}

void RenderGroup::Leave(Renderer& renderer) {
  renderer._group = nullptr;
  renderer._groupPlace = 0;
  if (renderer._enabledInScene) renderer.List();
}

void RenderGroup::Forget(Renderer& renderer) {
  // Leave is not used here, as it could put a renderer that is being destroyed back on the list.
  EraseFirst(renderer._groupPlace == 0 ? _members : _copyRenderers, &renderer);
  renderer._group = nullptr;
}

}  // namespace Platform
