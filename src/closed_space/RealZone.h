#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace ClosedSpace {

class FakeZone;
class RealObject;

// A region of the arena with a reference point; each frame it places the
// copies of the objects it handles at their place relative to each fake zone.
class RealZone : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(RealZone, Platform::Behaviour)
  // Template fields.
  Platform::Transform* _center = nullptr;
  std::vector<FakeZone*> _fakeZones;

  Platform::Vector3 CenterPosition() const;

  void StartHandle(RealObject* object);
  void StopHandle(RealObject* object);
  // Places the object's copies now.
  void TranslateFakesOf(RealObject& object);
  // Places the copies of every handled object that moved (or whose copies
  // were moved, or whose zones moved) since this zone last placed them.
  void TranslateFakes();

  const std::vector<RealObject*>& RealObjects() const { return _realObjects; }

  void OnSystemUpdate(float deltaTime) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Place(RealObject& object, bool force);
  // Re-reads the zones' centres; a change starts a new epoch, which every
  // object's last placement then predates.
  void RefreshCenters();

  std::vector<RealObject*> _realObjects;
  static constexpr std::size_t kMaxFakeZones = 3;  // RealObject::_countOfFakes
  Platform::Vector3 _centerSeen{0.f};
  std::array<Platform::Vector3, kMaxFakeZones> _fakeCentersSeen{};
  std::uint32_t _epoch = 0;
  bool _centersRead = false;
};

}  // namespace ClosedSpace
