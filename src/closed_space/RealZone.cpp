/*
 * Places the copies of every handled object on each system update. StartHandle and StopHandle keep
 * the list of objects that OnSystemUpdate walks, and TranslateFakesOf can also be called for a
 * single object in between. Updates run from OnEnable to OnDisable, while the list itself is kept
 * across a disable.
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

void RealZone::StartHandle(RealObject* object) { _realObjects.push_back(object); }

void RealZone::StopHandle(RealObject* object) {
  auto it = std::find(_realObjects.begin(), _realObjects.end(), object);
  if (it != _realObjects.end()) _realObjects.erase(it);
}

void RealZone::TranslateFakesOf(RealObject& object) {
  const auto& fakes = object.Fakes();
  if (fakes.empty()) return;
  const Platform::Vector3 center = CenterPosition();
  const Platform::Vector3 offset = object.Position() - center;
  const Platform::Quaternion rotation = object.Rotation();
  const Platform::Vector3 scale = object.Scale();
  // Copy i belongs to fake zone i, so with fewer zones than copies the surplus copies stay where
  // they were.
  const std::size_t count = std::min(fakes.size(), _fakeZones.size());
  std::array<Platform::Vector3, RealObject::_countOfFakes> moves{};
  for (std::size_t i = 0; i < count; ++i) {
    const Platform::Vector3 fakeCenter = _fakeZones[i]->CenterPosition();
    // With this zone's center at x 10, the object at 12 and a fake center at 40, the copy goes to
    // 42 and the group's offset is 30.
    fakes[i]->Place(offset + fakeCenter, rotation, scale);
    if (i < moves.size()) moves[i] = fakeCenter - center;
  }
  if (object._copyGroup) object._copyGroup->SetCopyOffsets(moves.data(), static_cast<int>(count));
}

void RealZone::TranslateFakes() {
  for (std::size_t i = 0; i < _realObjects.size(); ++i) TranslateFakesOf(*_realObjects[i]);
}

void RealZone::OnSystemUpdate(float) { TranslateFakes(); }

// Room for every dasher, figure, food item and level element of a crowded arena.
void RealZone::Awake() { _realObjects.reserve(2048); }

void RealZone::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }
void RealZone::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

}  // namespace ClosedSpace
