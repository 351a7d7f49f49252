/*
 * Keeps one zone list for a group of real objects and passes each change on to them. The trigger
 * callbacks add or remove a zone and call OnZoneEnter or OnZoneExit on the elements; an element
 * that joins or leaves in between is told of the zones listed at that moment. After a teleport the
 * list is rebuilt from an overlap query instead of waiting for the triggers. Zones and elements
 * are held as plain pointers and are not deleted here.
 */
#include "closed_space/RealObjectsBatch.h"

#include <algorithm>

#include "closed_space/Layers.h"
#include "closed_space/RealObject.h"
#include "closed_space/RealZone.h"
#include "closed_space/TeleporterTarget.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace ClosedSpace {

namespace {
// Erases the first match and keeps the order of the rest; an item that is not in the list changes
// nothing.
template <class T>
void EraseFirst(std::vector<T*>& list, const T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
}  // namespace

void RealObjectsBatch::Awake() {
  if (!_transform) _transform = &transform();
  _realZones.reserve(8);
  if (_teleporterTarget)
    gameObject().TieSubscription(_teleporterTarget->AfterTeleportOccured.Subscribe([this] { ForceRefindRealZones(); }));
}

void RealObjectsBatch::AddElement(RealObject* object) {
  if (!object) return;
  _realElements.push_back(object);
  for (std::size_t i = 0; i < _realZones.size(); ++i) object->OnZoneEnter(_realZones[i]);
}

// The object gets an exit for each listed zone, even if it was not an element itself.
void RealObjectsBatch::RemoveElement(RealObject* object) {
  if (!object) return;
  EraseFirst(_realElements, object);
  for (std::size_t i = 0; i < _realZones.size(); ++i) object->OnZoneExit(_realZones[i]);
}

void RealObjectsBatch::ZoneEntered(RealZone* zone) {
  // Counted once, like a real object's own zone list.
  if (std::find(_realZones.begin(), _realZones.end(), zone) != _realZones.end()) return;
  _realZones.push_back(zone);
  for (std::size_t i = 0; i < _realElements.size(); ++i) _realElements[i]->OnZoneEnter(zone);
}

void RealObjectsBatch::ZoneLeft(RealZone* zone) {
  // Elements are told even when the zone is no longer listed, as when a late exit report follows a
  // refind.
  EraseFirst(_realZones, zone);
  for (std::size_t i = 0; i < _realElements.size(); ++i) _realElements[i]->OnZoneExit(zone);
}

void RealObjectsBatch::OnTriggerEnter(Platform::Collider& other) {
  if (auto* zone = other.gameObject().GetComponent<RealZone>()) ZoneEntered(zone);
}

void RealObjectsBatch::OnTriggerExit(Platform::Collider& other) {
  if (auto* zone = other.gameObject().GetComponent<RealZone>()) ZoneLeft(zone);
}

void RealObjectsBatch::ForceRefindRealZones() {
  // The zones of the side left behind go too: physics reports leaving them
  // only at its next step, and an element added before that would enter them.
  for (RealObject* element : _realElements) element->DropZones();
  _realZones.clear();
  if (_collider) {
    // The teleport has just changed the transform; without the sync the query could still see the
    // poses from before the move.
    Platform::Physics::SyncTransforms();
    int count = Platform::Physics::OverlapBoxNonAlloc(_transform->position(), _collider->bounds().extents, _hitsBuffer,
                                                      _transform->rotation(), Layers::RealZones);
    for (int i = 0; i < count; ++i) {
      auto* zone = _hitsBuffer[static_cast<std::size_t>(i)]->gameObject().GetComponent<RealZone>();
      if (!zone) continue;
      // A zone can be hit through more than one collider, yet it is listed once.
      if (std::find(_realZones.begin(), _realZones.end(), zone) == _realZones.end()) _realZones.push_back(zone);
      for (std::size_t e = 0; e < _realElements.size(); ++e) _realElements[e]->OnZoneEnter(zone);
    }
  }
  // Comes after the new zones are entered, so the copies are placed from the new side.
  for (RealObject* element : _realElements) element->ForceTranslateFakes();
}

// Only the lists are emptied: the elements get no OnZoneExit for the zones dropped here.
void RealObjectsBatch::Cleanup() {
  _realElements.clear();
  _realZones.clear();
}

// A tower out of play is in no zone; the trigger reports the zones again
// when it comes back.
void RealObjectsBatch::OnDisable() { _realZones.clear(); }

}  // namespace ClosedSpace
