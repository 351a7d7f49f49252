#pragma once
#include <array>
#include <vector>

#include "framework/signals/Signal.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class Collider;
class RenderGroup;
class Template;
}  // namespace Platform

namespace ClosedSpace {

class FakeObject;
class RealZone;

// The real side of an object of the wrap-around arena: owns its three
// mirrored copies and tracks the zones it is in; the zone entered last places
// the copies.
class RealObject : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(RealObject, Platform::Behaviour)
  static constexpr int _countOfFakes = 3;
  // Where copies wait while no zone handles their object.
  static constexpr Platform::Vector3 kParkingPosition{2000.f, 2000.f, 2000.f};

  // Template fields.
  const Platform::Template* _fakeTemplate = nullptr;
  Platform::Transform* _root = nullptr;
  // Drawn again at each copy's place: the zone that places the copies gives
  // it their offsets, so the group's copies stand where the copies stand.
  Platform::RenderGroup* _copyGroup = nullptr;

  SignalsFramework::Signal<> FakesCreated;
  bool HasFakes = false;

  Platform::Vector3 Position() const;
  Platform::Quaternion Rotation() const;
  virtual Platform::Vector3 Scale() const;
  // The transform whose change can change Scale(): the zone places the copies
  // again when it changes.
  virtual Platform::Transform* ScaleSource() const { return _root; }
  const std::vector<FakeObject*>& Fakes() const { return _fakes; }

  void CreateAllFakes();
  void DecommissionFakes();
  // The copy nearest to the point (the earlier one on a tie), or none.
  FakeObject* GetNearestFakeFor(const Platform::Vector3& point) const;
  void DropZones();
  void ForceTranslateFakes();

  virtual void OnZoneEnter(RealZone* zone);
  virtual void OnZoneExit(RealZone* zone);
  virtual void SetHandlingZone(RealZone* zone);
  virtual void DropHandlingZone();

  RealZone* HandlingZone() const { return _handlingZone; }
  const std::vector<RealZone*>& RealZones() const { return _realZones; }

  void OnTriggerEnter(Platform::Collider& other) override;
  void OnTriggerExit(Platform::Collider& other) override;

  // Rebuilds the zone list from the zones overlapping the body's bounds and
  // places the copies at once (after a teleport).
  void RefindRealZones(const Platform::Collider& body, std::array<Platform::Collider*, 4>& hits);

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  virtual FakeObject* CreateFake();
  virtual void ProcessTriggerEnter(Platform::Collider& other);
  virtual void ProcessTriggerExit(Platform::Collider& other);

 private:
  friend class RealZone;
  void ForgetZones();
  std::vector<FakeObject*> _fakes;
  std::vector<RealZone*> _realZones;
  RealZone* _handlingZone = nullptr;
};

}  // namespace ClosedSpace
