#pragma once
#include <array>
#include <vector>

#include "platform/core/Behaviour.h"

namespace Platform {
class Collider;
}

namespace ClosedSpace {

class RealObject;
class RealZone;
class TeleporterTarget;

// Tracks zones for every real object of one tower with a single trigger
// volume, since they move together (today the figure; the tiles are drawn at
// the figure's copy places and need no zones of their own).
class RealObjectsBatch : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(RealObjectsBatch, Platform::Behaviour)
  // Template fields.
  TeleporterTarget* _teleporterTarget = nullptr;
  Platform::Collider* _collider = nullptr;
  Platform::Transform* _transform = nullptr;

  // Room for `count` elements so a growing tower never reallocates mid-match.
  void ReserveElements(std::size_t count) { _realElements.reserve(count); }
  void AddElement(RealObject* object);
  void RemoveElement(RealObject* object);
  void ForceRefindRealZones();
  void Cleanup();

  const std::vector<RealZone*>& RealZones() const { return _realZones; }
  const std::vector<RealObject*>& RealElements() const { return _realElements; }

  void OnTriggerEnter(Platform::Collider& other) override;
  void OnTriggerExit(Platform::Collider& other) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void ZoneEntered(RealZone* zone);
  void ZoneLeft(RealZone* zone);

  std::vector<RealZone*> _realZones;
  std::vector<RealObject*> _realElements;
  std::array<Platform::Collider*, 4> _hitsBuffer{};
};

}  // namespace ClosedSpace
