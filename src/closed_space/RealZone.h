#pragma once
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
  void TranslateFakesOf(RealObject& object);
  void TranslateFakes();

  const std::vector<RealObject*>& RealObjects() const { return _realObjects; }

  void OnSystemUpdate(float deltaTime) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<RealObject*> _realObjects;
};

}  // namespace ClosedSpace
