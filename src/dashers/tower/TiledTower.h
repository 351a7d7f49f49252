#pragma once
#include <functional>
#include <vector>

#include "framework/signals/Signal.h"
#include "framework/update/IUpdatable.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {
class RenderGroup;
class Template;
}  // namespace Platform
namespace ClosedSpace {
class RealObjectsBatch;
}

namespace Dashers::Tower {

class BodyCollider;
class Leader;
class Tile;
class TileLocalMover;
class TowerBendController;

// A dasher's stack of tiles with the figure on top: grows and shrinks at a
// paced rate, flies tiles in from what was eaten, and keeps the body's
// capsule as tall as the stack.
//
// Tiles and the figure are drawn as one render group whose box the tower
// keeps as tall as the stack: it decides their visibility at once, at the
// tower's place and at each place it is seen again across an edge. Tiles
// have no copy objects: the figure's copies lend the group their offsets and
// the tiles are drawn again there as instances, sway and colour included.
// Only the figure's copies are objects of their own (they take part in play).
class TiledTower : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(TiledTower, Platform::Behaviour)
  using Callback = std::function<void()>;

  // Template fields.
  float _tilePlaceDuration = 0.3f;
  bool _createFakes = true;
  int _tilesLimit = 128;
  float _maxAnimTime = 0.5f;
  float _elevation = 2.5f;
  Platform::AnimationCurve _amplitudeToTiles = Platform::AnimationCurve::Linear(0.f, 1.2f, 128.f, 1.05f);
  float _upTime = 0.1f;
  float _downTime = 0.1f;
  ClosedSpace::RealObjectsBatch* _realObjectBatch = nullptr;
  Tower::Leader* _leader = nullptr;
  const Platform::Template* _tileTemplate = nullptr;
  TowerBendController* _bend = nullptr;
  BodyCollider* _bodyColldder = nullptr;
  Platform::Transform* _transform = nullptr;
  float _tileHeight = 0.2f;
  float _maxTileIncreaseDeltaTime = 0.04f;
  Platform::RenderGroup* _renderGroup = nullptr;
  // How far from the tower's axis, and above its swaying top, its tiles and
  // figure may be drawn: half a tile's diagonal, the sway's reach and a
  // flying tile's start by the eating sensor.
  float _renderReach = 3.f;

  SignalsFramework::Signal<> OnTileRemoved;

  Tower::Leader* Leader() const { return _leader; }
  int TilesCount() const { return static_cast<int>(_tiles.size()); }
  bool IsFull() const { return TilesCount() >= _tilesLimit; }
  const std::vector<Tile*>& Tiles() const { return _tiles; }
  int PendingSteps() const { return _increaseCount; }
  float TileIncreaseDeltaTime() const { return _tileIncreaseDeltaTime; }
  bool BattleStarted() const { return _battleStarted; }

  void ResetToInitialState();
  void Cleanup();
  void SetSizeAnim(int size, float time, Callback onAnimEnd);
  void IncreaseOneAnim(const Platform::Vector3& startTilePos, const Platform::Quaternion& startTileRotation);
  void IncreaseAnim(const std::vector<Platform::Vector3>& positions,
                    const std::vector<Platform::Quaternion>& rotations);
  void GetTilesPositionsAndRotations(std::vector<Platform::Vector3>& posBuffer,
                                     std::vector<Platform::Quaternion>& rotationBuffer) const;
  void SetProperties(const Platform::MaterialPropertyBlock& block);
  // The immediate change the paced steps use: removes from the top, adds at
  // the bottom, stops at the limit.
  void Increase(int count);

  void OnSystemUpdate(float deltaTime) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void ShiftTilesUp();
  Tile* CreateTile();
  void RemoveTileAt(std::size_t index);
  void ReleaseTile(Tile* tile);
  void UpdateLeaderPosition();
  void UpdateBodyColliderSize();
  void UpdateRenderBounds();
  void ConnectCopies();
  void LeaveRenderGroup(Tile* tile);
  void FinsihIncreasingAnimations();
  void AnimateExistingTiles();
  void AnimateTile(TileLocalMover* mover, float rise, float upTime, float downTime, float delay);
  void StartUpdates();
  void StopUpdates();

  Platform::Vector3 _currentHumanPos{0.f};
  std::vector<Tile*> _tiles;      // index 0 is the top tile
  std::vector<Tile*> _releasing;  // flying onto a full tower, returned on arrival
  int _increaseCount = 0;
  Callback _onAnimEnd;
  float _lastIncreaseTime = -10.f;
  float _tileIncreaseDeltaTime = 0.02f;
  Platform::MaterialPropertyBlock _materialProps;
  bool _battleStarted = false;
  bool _updating = false;
};

}  // namespace Dashers::Tower
