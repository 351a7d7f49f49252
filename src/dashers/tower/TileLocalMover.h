#pragma once
#include <functional>

#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Dashers::Tower {

// Moves a transform in local space to a destination at a constant speed,
// after an optional delay; used for tiles, the leader and their models.
class TileLocalMover : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(TileLocalMover, Platform::Behaviour)
  using Callback = std::function<void()>;

  // The resting local position.
  Platform::Vector3 OriginalPos{0.f};

  void MoveTo(const Platform::Vector3& pos, float duration, float delay = 0.f, Callback callback = {});
  void MoveToWithSpeed(const Platform::Vector3& pos, float speed, float delay = 0.f, Callback callback = {});
  // Up to `there`, then back to `back` after `backDelay`: the wave's two legs
  // without a callback, so a wave allocates nothing.
  void MoveThereAndBack(const Platform::Vector3& there, float duration, const Platform::Vector3& back,
                        float backDuration, float backDelay);
  void WarpToOriginalPos();

  void OnSystemUpdate(float deltaTime) override { Advance(deltaTime); }
  // One frame of the move; what the update does, for an owner that moves
  // many movers in one loop.
  void Advance(float deltaTime);
  // Moved by its owner's loop, which calls Advance every frame while the
  // mover IsMoving, instead of by an update of its own.
  void SetSteppedByOwner(bool byOwner);

  bool IsMoving() const { return _updateEnabled; }
  const Platform::Vector3& Destination() const { return _dest; }
  void SetTarget(Platform::Transform* target) { _transform = target; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  Platform::Transform& Target() const;
  void StopUpdates();

  Platform::Transform* _transform = nullptr;
  Platform::Vector3 _dest{0.f};
  float _delay = 0.f;
  float _startMoveTime = 0.f;
  Callback _callback;
  bool _returnPending = false;
  Platform::Vector3 _returnPos{0.f};
  float _returnDuration = 0.f;
  float _returnDelay = 0.f;
  float _speed = 0.f;
  bool _updateEnabled = false;
  bool _steppedByOwner = false;
};

}  // namespace Dashers::Tower
