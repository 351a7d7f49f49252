#pragma once
#include <cstdint>
#include <vector>

#include "dashers/tower/TileLocalMover.h"
#include "framework/update/IUpdatable.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class Rigidbody;
}

namespace Dashers::Tower {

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
  ~TowerBendController() override;

  void ResetToInitialState();
  void ReserveMovers(std::size_t count);
  // Takes a model's mover into the sway and the loop (its move goes on
  // there); RemoveMover hands it back to move by itself.
  void AddMover(TileLocalMover* mover);
  void RemoveMover(TileLocalMover* mover);
  const std::vector<TileLocalMover*>& Movers() const { return _sway.movers; }
  // A tile's own mover (its place in the stack, its wave, its flight in):
  // moved in the same loop, never swayed.
  void AddTileMover(TileLocalMover* mover);
  void RemoveTileMover(TileLocalMover* mover);
  const std::vector<TileLocalMover*>& TileMovers() const { return _tiles.movers; }

  // One sample from a velocity, at the given time (the fixed step calls it
  // with the body's velocity and the engine time).
  void Sample(const Platform::Vector3& velocity, float now);

  void FixedUpdate() override;
  void OnSystemUpdate(float deltaTime) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class TileLocalMover;
  // Movers and their legs, entry for entry: the frame's loop reads only the
  // legs (and the transforms of the models that move).
  struct List {
    std::vector<TileLocalMover*> movers;
    std::vector<TileLocalMover::Leg> legs;
    std::ptrdiff_t moving = 0;  // legs moving: a list of still legs is not looked at
  };
  // A mover of this controller started (+1) or stopped (-1).
  void CountMoving(const TileLocalMover& mover, int change) { (mover._sways ? _sway : _tiles).moving += change; }
  void Add(List& list, TileLocalMover* mover, bool sways);
  void Remove(List& list, TileLocalMover* mover);
  void HandBack(List& list, std::size_t index);
  void HandBackAll();
  // Drops a mover that is going away, without handing it anything.
  void Forget(TileLocalMover& mover);
  void Erase(List& list, std::size_t index);
  // Steps each moving leg once; an arrival's follow-up may change the lists.
  void Step(List& list, float now, float deltaTime);

  List _sway;   // the models', in the tower's order (the figure's, then top down)
  List _tiles;  // the tiles' own
  std::uint32_t _pass = 0;
  std::uint32_t _edits = 0;
  Platform::Vector3 _lastSpeed{0.f};
  float _lastUpdateTime = 0.f;
};

}  // namespace Dashers::Tower
