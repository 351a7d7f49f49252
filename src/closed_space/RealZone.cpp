/*
 * Keeps the copies of handled objects at the same offset from each fake zone's centre as the
 * object has from this zone's centre. Every update re-reads the centres, then walks the handled
 * records and places again just those whose change bits, root or epoch differ from the last
 * placement. RealObject adds and removes itself through StartHandle and StopHandle, and can ask
 * for a placement between updates. Centres must be refreshed before any placement, since Place
 * works from the stored ones.
 */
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
  // The new record has placed false, so the next update places its copies whatever the change bits
  // say.
  _handled.push_back(Handled{.object = object});
}

void RealZone::StopHandle(RealObject* object) {
  auto it = std::find(_realObjects.begin(), _realObjects.end(), object);
  if (it == _realObjects.end()) return;
  // Both lists lose the same index, and this one goes first because the erase below invalidates
  // the iterator the index comes from.
  _handled.erase(_handled.begin() + (it - _realObjects.begin()));
  _realObjects.erase(it);
}

// RealObject calls this when its set of copies changes, which the bits of the old copies'
// transforms would not show.
void RealZone::Invalidate(const RealObject& object) {
  for (Handled& h : _handled)
    if (h.object == &object) h.placed = false;
}

void RealZone::TranslateFakesOf(RealObject& object) {
  RefreshCenters();
  auto it = std::find(_realObjects.begin(), _realObjects.end(), &object);
  if (it != _realObjects.end()) return Place(_handled[static_cast<std::size_t>(it - _realObjects.begin())]);
  // An object this zone doesn't handle is placed through a throwaway record, so nothing is
  // remembered for the next update.
  Handled once{.object = &object};
  Place(once);
}

void RealZone::RefreshCenters() {
  const Platform::Vector3 center = CenterPosition();
  const std::size_t zones = std::min(_fakeZones.size(), kMaxFakeZones);
  bool moved = !_centersRead || center != _centerSeen || zones != _zonesSeen;
  _centerSeen = center;
  _zonesSeen = zones;
  for (std::size_t i = 0; i < zones; ++i) {
    const Platform::Vector3 fakeCenter = _fakeZones[i]->CenterPosition();
    // The centre is stored whether or not it moved, and one difference is enough to raise the
    // epoch, which makes Unchanged fail for all earlier placements.
    moved = moved || fakeCenter != _fakeCentersSeen[i];
    _fakeCentersSeen[i] = fakeCenter;
    _moves[i] = fakeCenter - center;
  }
  _centersRead = true;
  if (moved) ++_epoch;
}

bool RealZone::Unchanged(const Handled& h, const std::uint8_t* flags) const {
  if (!h.placed || h.epoch != _epoch || h.root != h.object->_root) return false;
  std::uint8_t raised = 0;
  // The copies' slots count too, so a copy moved by other code is put back at the next update.
  for (std::uint32_t slot : h.slots) raised |= flags[slot];
  return !(raised & Platform::Transform::kZoneWatcher);
}

namespace {
// The slot of `watched`, taken anew when it is another transform than the
// one watched before.
void WatchForZone(Platform::Transform& watched, Platform::Transform*& before, std::uint32_t& slot) {
  if (&watched == before) return;
  before = &watched;
  slot = watched.changeSlot(Platform::Transform::kZoneWatcher);
}
}  // namespace

void RealZone::Place(Handled& h) {
  RealObject& object = *h.object;
  const auto& fakes = object.Fakes();
  // Cleared first, so an object without copies stays unplaced and is looked at again each update.
  h.placed = false;
  if (fakes.empty()) return;
  const std::size_t count = std::min({fakes.size(), _fakeZones.size(), kMaxFakeZones});
  if (object._copyGroup) object._copyGroup->SetCopyOffsets(_moves.data(), static_cast<int>(count));
  const Platform::Vector3 position = object.Position();
  const Platform::Quaternion rotation = object.Rotation();
  const Platform::Vector3 scale = object.Scale();
  // With this centre at (10, 0, 0) and the object at (12, 0, 3), the offset is (2, 0, 3); a fake
  // centre at (-40, 0, 0) puts the copy at (-38, 0, 3). The group's move of (-50, 0, 0) leads to
  // the same place.
  const Platform::Vector3 offset = position - _centerSeen;
  for (std::size_t i = 0; i < count; ++i) fakes[i]->Place(offset + _fakeCentersSeen[i], rotation, scale);
  // Each watched transform is read after its last change (the copies' just
  // now), so the next change reaches its bit again, and the bit is cleared.
  WatchForZone(*object._root, h.root, h.slots[0]);
  (void)h.root->version();
  Platform::Transform& scaleFrom = *object.ScaleSource();
  WatchForZone(scaleFrom, h.scaleFrom, h.slots[1]);
  (void)scaleFrom.version();
  for (std::size_t i = 0; i < kMaxFakeZones; ++i) {
    if (i >= count) {
      h.slots[2 + i] = h.slots[0];
      continue;
    }
    Platform::Transform& copy = fakes[i]->Transform();
    WatchForZone(copy, h.fakes[i], h.slots[2 + i]);
    (void)copy.version();
  }
  // Fetched only after the slots are taken, as taking one may move the flag array. Only this
  // watcher's bit is cleared; the others stay as they are.
  std::uint8_t* flags = Platform::Transform::changeFlags();
  for (std::uint32_t slot : h.slots) flags[slot] &= static_cast<std::uint8_t>(~Platform::Transform::kZoneWatcher);
  h.epoch = _epoch;
  h.count = static_cast<std::uint32_t>(count);
  h.placed = true;
}

void RealZone::TranslateFakes() {
  RefreshCenters();
  const std::uint8_t* flags = Platform::Transform::changeFlags();
  for (std::size_t i = 0; i < _handled.size(); ++i) {
    Handled& h = _handled[i];
    if (!flags || !Unchanged(h, flags)) {
      Place(h);
      flags = Platform::Transform::changeFlags();  // placing may have made slots
      continue;
    }
    // The tower clears its group's offsets when it is rebuilt: they are given
    // again every frame, placed or not.
    if (Platform::RenderGroup* group = h.object->_copyGroup)
      group->SetCopyOffsets(_moves.data(), static_cast<int>(h.count));
  }
}

void RealZone::OnSystemUpdate(float) { TranslateFakes(); }

// Room for every dasher, figure, food item and level element of a crowded arena.
void RealZone::Awake() {
  _realObjects.reserve(2048);
  _handled.reserve(2048);
}

void RealZone::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }
// Only the per-frame pass stops: the handled records stay, and TranslateFakesOf still places on
// request.
void RealZone::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

}  // namespace ClosedSpace
