#pragma once
#include <vector>

#include "framework/update/IUpdatable.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class Rigidbody;
}

namespace Dashers::Tower {

class TileLocalMover;

// Sways a tower's models with the change of the body's velocity, strongest at
// the top. Samples on the engine's fixed step; moves the models' movers in
// one loop of its frame update (they have no update of their own meanwhile).
class TowerBendController : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(TowerBendController, Platform::Behaviour)
  Platform::AnimationCurve _magnitudeMultiplierToTiles = Platform::AnimationCurve::Linear(1.f, 0.f, 128.f, 0.08f);
  float _magnitudeFadingToBottom = 0.15f;
  float _tilesMoveTime = 0.3f;
  Platform::Rigidbody* _rigidbody = nullptr;
  float _updateDelay = 0.2f;

  TowerBendController() { UseEngineFixedUpdate(); }

  void ResetToInitialState();
  void ReserveMovers(std::size_t count) { _movers.reserve(count); }
  void AddMover(TileLocalMover* mover);
  void RemoveMover(TileLocalMover* mover);
  const std::vector<TileLocalMover*>& Movers() const { return _movers; }

  // One sample from a velocity, at the given time (the fixed step calls it
  // with the body's velocity and the engine time).
  void Sample(const Platform::Vector3& velocity, float now);

  void FixedUpdate() override;
  void OnSystemUpdate(float deltaTime) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<TileLocalMover*> _movers;
  Platform::Vector3 _lastSpeed{0.f};
  float _lastUpdateTime = 0.f;
};

}  // namespace Dashers::Tower
