/*
 * Links a dasher's copies to the dasher they mirror. Scale and its watched transform come from the
 * dasher itself, while zone, trail and gun view calls go out to those copies that are FakeDashers;
 * copies of another type are passed over.
 */
#include "closed_space/RealDasher.h"

#include "closed_space/FakeDasher.h"
#include "contracts/IFood.h"
#include "platform/core/Transform.h"

namespace ClosedSpace {

Platform::Vector3 RealDasher::Scale() const {
  return _dasher ? _dasher->Transform().localScale() : RealObject::Scale();
}

// Must name the transform Scale() reads: the zone watches it, and a mismatch would leave copies at
// an old size.
Platform::Transform* RealDasher::ScaleSource() const {
  return _dasher ? &_dasher->Transform() : RealObject::ScaleSource();
}

FakeObject* RealDasher::CreateFake() {
  FakeObject* fake = RealObject::CreateFake();
  if (auto* fakeDasher = dynamic_cast<FakeDasher*>(fake)) {
    fakeDasher->RealDasher = _dasher;
    fakeDasher->PlaceTrail();
  }
  return fake;
}

void RealDasher::ForceRefindRealZones() {
  // The refind can move copies at once, so trails are cleared after it.
  if (_bodyCollider) RefindRealZones(*_bodyCollider, _hitsBuffer);
  ClearFakeTrails();
}

void RealDasher::ToggleGunFOV(bool active, bool players) {
  for (FakeObject* fake : Fakes())
    if (auto* fakeDasher = dynamic_cast<FakeDasher*>(fake)) fakeDasher->ToggleGunFOV(active, players);
}

void RealDasher::ClearFakeTrails() {
  for (FakeObject* fake : Fakes())
    if (auto* fakeDasher = dynamic_cast<FakeDasher*>(fake)) fakeDasher->ClearTrail();
}

}  // namespace ClosedSpace
