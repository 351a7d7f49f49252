#include "closed_space/RealZone.h"

#include <algorithm>
#include <array>

#include "closed_space/FakeObject.h"
#include "closed_space/FakeZone.h"
#include "closed_space/RealObject.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderGroup.h"

namespace ClosedSpace {

Platform::Vector3 RealZone::CenterPosition() const { return (_center ? *_center : transform()).position(); }

void RealZone::StartHandle(RealObject* object) {
  _realObjects.push_back(object);
  _handled.push_back(Handled{.object = object});
}

void RealZone::StopHandle(RealObject* object) {
  auto it = std::find(_realObjects.begin(), _realObjects.end(), object);
  if (it == _realObjects.end()) return;
  _handled.erase(_handled.begin() + (it - _realObjects.begin()));
  _realObjects.erase(it);
}

void RealZone::Invalidate(const RealObject& object) {
  for (Handled& h : _handled)
    if (h.object == &object) h.placed = false;
}

void RealZone::TranslateFakesOf(RealObject& object) {
  RefreshCenters();
  auto it = std::find(_realObjects.begin(), _realObjects.end(), &object);
  if (it != _realObjects.end()) return Place(_handled[static_cast<std::size_t>(it - _realObjects.begin())], true);
  Handled once{.object = &object};
  Place(once, true);
}

void RealZone::RefreshCenters() {
  const Platform::Vector3 center = CenterPosition();
  const std::size_t zones = std::min(_fakeZones.size(), kMaxFakeZones);
  bool moved = !_centersRead || center != _centerSeen || zones != _zonesSeen;
  _centerSeen = center;
  _zonesSeen = zones;
  for (std::size_t i = 0; i < zones; ++i) {
    const Platform::Vector3 fakeCenter = _fakeZones[i]->CenterPosition();
    moved = moved || fakeCenter != _fakeCentersSeen[i];
    _fakeCentersSeen[i] = fakeCenter;
    _moves[i] = fakeCenter - center;
  }
  _centersRead = true;
  if (moved) ++_epoch;
}

bool RealZone::Unchanged(const Handled& h) const {
  if (!h.placed || h.epoch != _epoch || h.root != h.object->_root) return false;
  if (h.root->version() != h.rootVersion) return false;
  if (h.scaleFrom && h.scaleFrom->version() != h.scaleVersion) return false;
  for (std::size_t i = 0; i < h.count; ++i)
    if (h.fakes[i]->version() != h.fakeVersions[i]) return false;
  return true;
}

void RealZone::Place(Handled& h, bool force) {
  RealObject& object = *h.object;
  // The tower clears its group's offsets when it is rebuilt: they are given
  // again every frame, placed or not.
  if (!force && Unchanged(h)) {
    if (object._copyGroup) object._copyGroup->SetCopyOffsets(_moves.data(), static_cast<int>(h.count));
    return;
  }
  const auto& fakes = object.Fakes();
  h.placed = false;
  if (fakes.empty()) return;
  const std::size_t count = std::min({fakes.size(), _fakeZones.size(), kMaxFakeZones});
  if (object._copyGroup) object._copyGroup->SetCopyOffsets(_moves.data(), static_cast<int>(count));
  const Platform::Vector3 position = object.Position();
  const Platform::Quaternion rotation = object.Rotation();
  const Platform::Vector3 scale = object.Scale();
  h.root = object._root;
  h.rootVersion = h.root->version();
  const Platform::Transform* scaleFrom = object.ScaleSource();
  h.scaleFrom = scaleFrom == h.root ? nullptr : scaleFrom;
  if (h.scaleFrom) h.scaleVersion = h.scaleFrom->version();
  const Platform::Vector3 offset = position - _centerSeen;
  for (std::size_t i = 0; i < count; ++i) {
    fakes[i]->Place(offset + _fakeCentersSeen[i], rotation, scale);
    h.fakes[i] = &fakes[i]->Transform();
    h.fakeVersions[i] = h.fakes[i]->version();
  }
  h.epoch = _epoch;
  h.count = static_cast<std::uint32_t>(count);
  h.placed = true;
}

void RealZone::TranslateFakes() {
  RefreshCenters();
  for (std::size_t i = 0; i < _handled.size(); ++i) Place(_handled[i], false);
}

void RealZone::OnSystemUpdate(float) { TranslateFakes(); }

// Room for every dasher, figure, food item and level element of a crowded arena.
void RealZone::Awake() { _realObjects.reserve(2048); }

void RealZone::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }
void RealZone::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

}  // namespace ClosedSpace
