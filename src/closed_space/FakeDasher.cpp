/*
 * Stands in for a dasher at another place by passing the food and pursuit calls on to RealDasher.
 * With no real dasher set, the copy cannot be eaten, weighs nothing and ignores pursuers. The
 * copy's own state is its placement and a pooled trail, which PlaceTrail fetches, the placing
 * methods clear on a jump, and Decommission gives up.
 */
#include "closed_space/FakeDasher.h"

#include "framework/pooling/PoolingExt.h"
#include "platform/core/Transform.h"

namespace ClosedSpace {

namespace {
// A copy that moves further than this in one placement has jumped to
// another edge; its trail must not draw the jump.
constexpr float kTrailJumpDistance = 1.f;
}  // namespace

bool FakeDasher::CanBeConsumed() const { return RealDasher && RealDasher->CanBeConsumed(); }
int FakeDasher::Mass() const { return RealDasher ? RealDasher->Mass() : 0; }

void FakeDasher::Consume() {
  if (RealDasher) RealDasher->Consume();
}

int FakeDasher::MaxDasherPursuers() const { return RealDasher ? RealDasher->MaxDasherPursuers() : 0; }
int FakeDasher::CurrentDasherPursuers() const { return RealDasher ? RealDasher->CurrentDasherPursuers() : 0; }

void FakeDasher::AddDasherPursuer(Data::Contracts::IPursuer* pursuer) {
  if (RealDasher) RealDasher->AddDasherPursuer(pursuer);
}
void FakeDasher::RemoveDasherPursuer(Data::Contracts::IPursuer* pursuer) {
  if (RealDasher) RealDasher->RemoveDasherPursuer(pursuer);
}

// Gives the dasher behind the copy, so that a copy and its original compare as one target;
// Sight::Look relies on this to skip the player's own copies. An unassigned copy is its own
// target.
Data::Contracts::ITargetable* FakeDasher::GetRealTarget() {
  return RealDasher ? static_cast<Data::Contracts::ITargetable*>(RealDasher) : this;
}

// The real dasher picks the nearest avatar; without one, the copy's own transform is the answer.
Platform::Transform& FakeDasher::GetNearestAvatarFor(const Platform::Vector3& pos) {
  return RealDasher ? RealDasher->GetNearestAvatarFor(pos) : Transform();
}

void FakeDasher::DisableCollision() {
  if (RealDasher) RealDasher->DisableCollision();
}
void FakeDasher::RestoreCollision() {
  if (RealDasher) RealDasher->RestoreCollision();
}

void FakeDasher::SetPosition(const Platform::Vector3& position) {
  // Must be read before the base call moves the copy, or the distance below would be zero. A step
  // of 0.3 keeps the trail; a jump of 40 clears it.
  Platform::Vector3 before = Position();
  FakeObject::SetPosition(position);
  if (glm::length(position - before) > kTrailJumpDistance) ClearTrail();
}

void FakeDasher::SetScale(const Platform::Vector3& scale) { Transform().SetLocalScale(scale); }

// The same jump check as in SetPosition, for setting position, rotation and scale in one go.
void FakeDasher::Place(const Platform::Vector3& position, const Platform::Quaternion& rotation,
                       const Platform::Vector3& scale) {
  Platform::Vector3 before = Position();
  FakeObject::Place(position, rotation, scale);
  if (glm::length(position - before) > kTrailJumpDistance) ClearTrail();
}

void FakeDasher::ToggleGunFOV(bool active, bool players) {
  if (_gunFOVIndicator) _gunFOVIndicator->SetActive(active && !players);
  if (_playerGunFOVIndicator) _playerGunFOVIndicator->SetActive(active && players);
}

// Needs both a template and a pivot, else the copy stays without a trail. It replaces `_trail`
// without dropping it, so call DropTrail first when one is in place.
void FakeDasher::PlaceTrail() {
  if (!_trailTemplate || !_trailPivot) return;
  _trail = dynamic_cast<Data::Contracts::ITrail*>(
      Pooling::PoolingExt::Pool<Pooling::IGenericPoolElement>(_trailTemplate, _trailPivot->position()));
  // The cast gives null when the pooled element is not a trail.
  if (!_trail) return;
  _trail->TouchTo(_trailPivot);
  // Cleared once attached, so that nothing left from an earlier use or place is drawn.
  _trail->Clear();
}

void FakeDasher::DropTrail() {
  if (!_trail) return;
  _trail->Drop();
  // Forgotten once dropped, so a second DropTrail does nothing and ClearTrail no longer touches
  // it.
  _trail = nullptr;
}

void FakeDasher::ClearTrail() {
  if (_trail) _trail->Clear();
}

void FakeDasher::Decommission() {
  DropTrail();
  // From here on the forwarding methods take their fallback answers until a real dasher is set
  // again.
  RealDasher = nullptr;
  FakeObject::Decommission();
}

}  // namespace ClosedSpace
