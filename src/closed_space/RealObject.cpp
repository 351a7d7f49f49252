#include "closed_space/RealObject.h"

#include <algorithm>

#include "closed_space/FakeObject.h"
#include "closed_space/Layers.h"
#include "closed_space/RealZone.h"
#include "framework/pooling/PoolingExt.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace ClosedSpace {

using Platform::Vector3;

void RealObject::Awake() {
  if (!_root) _root = &transform();
  // Sized once, so entering zones and making copies never allocates in play.
  _realZones.reserve(8);
  _fakes.reserve(_countOfFakes);
}

Vector3 RealObject::Position() const { return _root->position(); }
Platform::Quaternion RealObject::Rotation() const { return _root->rotation(); }
Vector3 RealObject::Scale() const { return _root->localScale(); }

void RealObject::CreateAllFakes() {
  if (HasFakes) return;
  for (int i = 0; i < _countOfFakes; ++i) {
    FakeObject* fake = CreateFake();
    if (!fake) continue;
    // Out of play until a zone places it, so an unplaced copy is never met.
    fake->SetPosition(kParkingPosition);
    _fakes.push_back(fake);
  }
  if (_handlingZone) _handlingZone->Invalidate(*this);
  HasFakes = true;
  ForceTranslateFakes();
  FakesCreated.Fire();
}

FakeObject* RealObject::CreateFake() {
  if (!_fakeTemplate) return nullptr;
  return Pooling::PoolingExt::Pool<FakeObject>(_fakeTemplate);
}

void RealObject::DecommissionFakes() {
  for (FakeObject* fake : _fakes) fake->Decommission();
  _fakes.clear();
  if (_handlingZone) _handlingZone->Invalidate(*this);
  HasFakes = false;
}

FakeObject* RealObject::GetNearestFakeFor(const Vector3& point) const {
  FakeObject* nearest = nullptr;
  float best = 0.f;
  for (FakeObject* fake : _fakes) {
    Vector3 d = fake->Position() - point;
    float sq = glm::dot(d, d);
    if (!nearest || sq < best) {
      nearest = fake;
      best = sq;
    }
  }
  return nearest;
}

void RealObject::DropZones() {
  DropHandlingZone();
  _realZones.clear();
}

void RealObject::ForceTranslateFakes() {
  if (_handlingZone) _handlingZone->TranslateFakesOf(*this);
}

void RealObject::OnZoneEnter(RealZone* zone) {
  DropHandlingZone();
  SetHandlingZone(zone);
  // Membership is a set: a zone found by a re-find and reported again by the
  // trigger is counted once, so the exit that follows leaves nothing stale.
  if (std::find(_realZones.begin(), _realZones.end(), zone) == _realZones.end()) _realZones.push_back(zone);
}

void RealObject::OnZoneExit(RealZone* zone) {
  if (zone == _handlingZone) DropHandlingZone();
  if (!_handlingZone && !_realZones.empty()) SetHandlingZone(_realZones.front());
  auto it = std::find(_realZones.begin(), _realZones.end(), zone);
  if (it != _realZones.end()) _realZones.erase(it);
}

void RealObject::SetHandlingZone(RealZone* zone) {
  _handlingZone = zone;
  if (zone) zone->StartHandle(this);
}

void RealObject::DropHandlingZone() {
  if (!_handlingZone) return;
  _handlingZone->StopHandle(this);
  _handlingZone = nullptr;
}

void RealObject::OnTriggerEnter(Platform::Collider& other) { ProcessTriggerEnter(other); }
void RealObject::OnTriggerExit(Platform::Collider& other) { ProcessTriggerExit(other); }

void RealObject::ProcessTriggerEnter(Platform::Collider& other) {
  if (auto* zone = other.gameObject().GetComponent<RealZone>()) OnZoneEnter(zone);
}

void RealObject::ProcessTriggerExit(Platform::Collider& other) {
  if (auto* zone = other.gameObject().GetComponent<RealZone>()) OnZoneExit(zone);
}

void RealObject::RefindRealZones(const Platform::Collider& body, std::array<Platform::Collider*, 4>& hits) {
  DropZones();
  // The query sees the world as of the last step: bring it up to the move.
  Platform::Physics::SyncTransforms();
  Vector3 halfExtents = body.bounds().extents;
  int count = Platform::Physics::OverlapBoxNonAlloc(Position(), halfExtents, hits, Rotation(), Layers::RealZones);
  for (int i = 0; i < count; ++i) ProcessTriggerEnter(*hits[static_cast<std::size_t>(i)]);
  ForceTranslateFakes();
}

// An object out of play leaves its zones, so no zone keeps a stale entry.
// When the whole scene goes the zones may be gone already: just forget them.
void RealObject::OnDisable() {
  if (gameObject().scene().IsTearingDown()) return ForgetZones();
  DropZones();
}
void RealObject::OnDestroy() {
  if (gameObject().scene().IsTearingDown()) return ForgetZones();
  DropZones();
}

void RealObject::ForgetZones() {
  _handlingZone = nullptr;
  _realZones.clear();
}

}  // namespace ClosedSpace
