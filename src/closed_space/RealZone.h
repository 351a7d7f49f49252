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
  static constexpr std::size_t kMaxFakeZones = 3;  // RealObject::_countOfFakes
  // What this zone last placed an object's copies from. The frame's loop
  // reads these side by side and skips the object while all of it holds:
  // no change bit of this zone's raised on its root, the transform its scale
  // comes from or its copies, and the zones where they were.
  struct Handled {
    RealObject* object = nullptr;
    Platform::Transform* root = nullptr;
    Platform::Transform* scaleFrom = nullptr;
    std::array<Platform::Transform*, kMaxFakeZones> fakes{};
    // The change slots of the root, the scale's transform and the copies (a
    // copy not placed repeats the root's).
    std::array<std::uint32_t, 2 + kMaxFakeZones> slots{};
    std::uint32_t epoch = 0;
    std::uint32_t count = 0;
    bool placed = false;  // false: placed at the next look, whatever it holds
  };

  friend class RealObject;
  // The object's copies are others now (made or given back): they are placed
  // at the next look.
  void Invalidate(const RealObject& object);
  void Place(Handled& handled);
  bool Unchanged(const Handled& handled, const std::uint8_t* flags) const;
  // Re-reads the zones' centres; a change starts a new epoch, which every
  // object's last placement then predates.
  void RefreshCenters();

  std::vector<RealObject*> _realObjects;
  std::vector<Handled> _handled;  // beside _realObjects, entry for entry
  Platform::Vector3 _centerSeen{0.f};
  std::array<Platform::Vector3, kMaxFakeZones> _fakeCentersSeen{};
  std::array<Platform::Vector3, kMaxFakeZones> _moves{};  // each fake zone's centre less this one's
  std::size_t _zonesSeen = 0;
  std::uint32_t _epoch = 0;
  bool _centersRead = false;
};

}  // namespace ClosedSpace
