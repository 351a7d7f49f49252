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

void RealZone::StartHandle(RealObject* object) { _realObjects.push_back(object); }

void RealZone::StopHandle(RealObject* object) {
  auto it = std::find(_realObjects.begin(), _realObjects.end(), object);
  if (it != _realObjects.end()) _realObjects.erase(it);
}

void RealZone::TranslateFakesOf(RealObject& object) {
  RefreshCenters();
  Place(object, true);
}

void RealZone::RefreshCenters() {
  const Platform::Vector3 center = CenterPosition();
  bool moved = !_centersRead || center != _centerSeen;
  _centerSeen = center;
  const std::size_t zones = std::min(_fakeZones.size(), kMaxFakeZones);
  for (std::size_t i = 0; i < zones; ++i) {
    const Platform::Vector3 fakeCenter = _fakeZones[i]->CenterPosition();
    moved = moved || fakeCenter != _fakeCentersSeen[i];
    _fakeCentersSeen[i] = fakeCenter;
  }
  _centersRead = true;
  if (moved) ++_epoch;
}

void RealZone::Place(RealObject& object, bool force) {
  const auto& fakes = object.Fakes();
  if (fakes.empty()) return;
  const Platform::Vector3 position = object.Position();
  const Platform::Quaternion rotation = object.Rotation();
  const Platform::Vector3 scale = object.Scale();
  const std::size_t count = std::min({fakes.size(), _fakeZones.size(), kMaxFakeZones});
  std::array<Platform::Vector3, RealObject::_countOfFakes> moves{};
  for (std::size_t i = 0; i < count; ++i) moves[i] = _fakeCentersSeen[i] - _centerSeen;
  // The tower clears its group's offsets when it is rebuilt: they are given
  // again every frame, placed or not.
  if (object._copyGroup) object._copyGroup->SetCopyOffsets(moves.data(), static_cast<int>(count));
  RealObject::Placement& placed = object._placed;
  bool same = !force && placed.zone == this && placed.epoch == _epoch && placed.count == count &&
              placed.position == position && placed.rotation == rotation && placed.scale == scale;
  for (std::size_t i = 0; same && i < count; ++i) same = fakes[i]->Transform().version() == placed.fakeVersions[i];
  if (same) return;
  const Platform::Vector3 offset = position - _centerSeen;
  for (std::size_t i = 0; i < count; ++i) {
    fakes[i]->Place(offset + _fakeCentersSeen[i], rotation, scale);
    placed.fakeVersions[i] = fakes[i]->Transform().version();
  }
  placed.zone = this;
  placed.epoch = _epoch;
  placed.count = count;
  placed.position = position;
  placed.rotation = rotation;
  placed.scale = scale;
}

void RealZone::TranslateFakes() {
  RefreshCenters();
  for (std::size_t i = 0; i < _realObjects.size(); ++i) Place(*_realObjects[i], false);
}

void RealZone::OnSystemUpdate(float) { TranslateFakes(); }

// Room for every dasher, figure, food item and level element of a crowded arena.
void RealZone::Awake() { _realObjects.reserve(2048); }

void RealZone::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }
void RealZone::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

}  // namespace ClosedSpace
