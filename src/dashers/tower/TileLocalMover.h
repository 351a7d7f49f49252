#pragma once
#include <cstdint>
#include <functional>

#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Dashers::Tower {

class TowerBendController;

// Moves a transform in local space to a destination at a constant speed,
// after an optional delay; used for tiles, the leader and their models.
class TileLocalMover : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(TileLocalMover, Platform::Behaviour)
  using Callback = std::function<void()>;

  // What a frame of the move reads and writes. A mover keeps its own; an
  // owner that moves many movers keeps theirs side by side and steps them in
  // one loop (see TowerBendController).
  struct Leg {
    Platform::Transform* target = nullptr;
    TileLocalMover* mover = nullptr;
    Platform::Vector3 dest{0.f};
    float speed = 0.f;
    float startsAt = 0.f;    // the order's time plus its delay
    std::uint32_t pass = 0;  // the owner's loop that stepped it last
    bool moving = false;
    bool followUp = false;  // a return leg or a callback waits for the arrival
  };

  TileLocalMover();
  ~TileLocalMover() override;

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
  // One frame of the move.
  void Advance(float deltaTime);
  // One frame of a leg at time `now`: whether it arrived (then the leg's
  // mover must be told, see Arrive, unless it has no follow-up).
  static bool Step(Leg& leg, float now, float deltaTime);
  // What follows an arrival: the stop, then the return leg or the callback.
  void Arrive();

  bool IsMoving() const { return _leg->moving; }
  const Platform::Vector3& Destination() const { return _leg->dest; }
  void SetTarget(Platform::Transform* target);
  // The controller that moves this mover in its loop, or none.
  TowerBendController* Owner() const { return _owner; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  friend class TowerBendController;
  Platform::Transform& Target() const;
  void StopUpdates();

  Leg _ownLeg;
  Leg* _leg = &_ownLeg;  // in the owner's list while it has one
  TowerBendController* _owner = nullptr;
  bool _sways = false;  // in the owner's sway, else among its tiles' own movers
  Platform::Transform* _transform = nullptr;
  Callback _callback;
  bool _returnPending = false;
  Platform::Vector3 _returnPos{0.f};
  float _returnDuration = 0.f;
  float _returnDelay = 0.f;
};

}  // namespace Dashers::Tower
