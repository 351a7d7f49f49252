/*
 * Turns a tile count into a stack of pooled tiles with a figure on top. New tiles join at the
 * bottom and at the back of _tiles, so index 0 is the top tile and can go without moving the rest.
 * Increase changes the stack at once, SetSizeAnim spreads the same calls over updates, and
 * IncreaseAnim flies tiles in from given world poses. A mover's OriginalPos is its resting place,
 * which shifts and waves raise. ResetToInitialState prepares the figure and its copies; Cleanup
 * gives the tiles back and drops unfinished work.
 */
#include "dashers/tower/TiledTower.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "closed_space/FakeLeader.h"
#include "closed_space/RealLeader.h"
#include "closed_space/RealObject.h"
#include "closed_space/RealObjectsBatch.h"
#include "dashers/tower/BodyCollider.h"
#include "dashers/tower/Leader.h"
#include "dashers/tower/Tile.h"
#include "dashers/tower/TileLocalMover.h"
#include "dashers/tower/TowerBendController.h"
#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"

namespace Dashers::Tower {

using Data::Hub;
using Platform::Vector3;
using UpdateSys::UpdateSystemExt;

void TiledTower::Awake() {
  if (!_transform) _transform = &transform();
  // Every list a tile joins is sized for a full tower plus its figure.
  const auto capacity = static_cast<std::size_t>(_tilesLimit > 0 ? _tilesLimit + 1 : 1);
  // The extra slot also holds the tile that IncreaseOneAnim briefly adds to a full tower before
  // moving it to _releasing.
  _tiles.reserve(capacity);
  _transform->ReserveChildren(capacity + 1);
  if (_bend) _bend->ReserveMovers(capacity + 1);
  if (_realObjectBatch) _realObjectBatch->ReserveElements(capacity + 1);
  // The tiles, the figure and its crown.
  if (_renderGroup) _renderGroup->ReserveMembers(capacity + 2);
  Platform::GameObject& self = gameObject();
  self.TieSubscription(Hub::BattleStarted.Subscribe([this] { _battleStarted = true; }));
  self.TieSubscription(Hub::LevelWin.Subscribe([this](const Data::Gameplay::WinLevelData&) {
    if (gameObject().activeInHierarchy() && _leader) _leader->Victory();
  }));
  self.TieSubscription(Hub::GameOver.Subscribe([this](const Data::Gameplay::GameOverData&) {
    if (_battleStarted && gameObject().activeInHierarchy() && _leader) _leader->Victory();
  }));
}

void TiledTower::ResetToInitialState() {
  if (_leader) {
    // The copies are created first because the material, the Victory reset and ConnectCopies all
    // reach them through the list of fakes.
    if (auto* real = _leader->RealObject()) real->CreateAllFakes();
    _leader->SetMaterialPropertyBlock(_materialProps);
    _leader->ResetToInitialState();
    if (auto* mover = _leader->LocalMover()) {
      mover->OriginalPos = Vector3(0.f);
      mover->WarpToOriginalPos();
    }
    if (_realObjectBatch) _realObjectBatch->AddElement(_leader->RealObject());
    ConnectCopies();
  }
  UpdateRenderBounds();
  _battleStarted = false;
  if (_bend) {
    _bend->ResetToInitialState();
    if (_leader) _bend->AddMover(_leader->ModelLocalMover());
  }
}

void TiledTower::Cleanup() {
  for (Tile* tile : _tiles) {
    LeaveRenderGroup(tile);
    tile->Decommission();
    if (_bend) _bend->RemoveTileMover(tile->LocalMover());
  }
  _tiles.clear();
  while (!_releasing.empty()) ReleaseTile(_releasing.back());
  if (_realObjectBatch) _realObjectBatch->Cleanup();
  if (_renderGroup) {
    _renderGroup->ClearCopyRenderers();
    _renderGroup->ClearCopyOffsets();
  }
  if (_leader && _leader->RealObject()) _leader->RealObject()->DecommissionFakes();
  // A resize cut short here ends without its callback being run.
  _onAnimEnd = nullptr;
  _increaseCount = 0;
  _lastIncreaseTime = -10.f;
  StopUpdates();
}

void TiledTower::SetProperties(const Platform::MaterialPropertyBlock& block) {
  // Kept as well as applied, because CreateTile gives the stored block to tiles made later.
  _materialProps = block;
  for (Tile* tile : _tiles) tile->SetMaterialPropertyBlock(_materialProps);
  if (_leader) _leader->SetMaterialPropertyBlock(_materialProps);
}

// World poses, top tile first. IncreaseAnim adds poses in the order given, each below the last, so
// a list from here keeps its order in another tower.
void TiledTower::GetTilesPositionsAndRotations(std::vector<Vector3>& posBuffer,
                                               std::vector<Platform::Quaternion>& rotationBuffer) const {
  posBuffer.clear();
  rotationBuffer.clear();
  for (Tile* tile : _tiles) {
    posBuffer.push_back(tile->TileTransform().position());
    rotationBuffer.push_back(tile->TileTransform().rotation());
  }
}

// ---- immediate changes

void TiledTower::Increase(int count) {
  // Removal stops at an empty tower: with 3 tiles and a count of -5, three go, count ends at -2
  // and the adding loop is skipped.
  while (count < 0 && !_tiles.empty()) {
    RemoveTileAt(0);
    UpdateLeaderPosition();
    ++count;
  }
  for (; count > 0 && TilesCount() < _tilesLimit; --count) {
    // The shift comes before the new tile is created, so the new tile is not raised with the
    // others and takes the free place at 0.
    ShiftTilesUp();
    Tile* tile = CreateTile();
    if (!tile) break;
    tile->TileTransform().SetLocalRotation(Platform::Identity());
    if (auto* mover = tile->LocalMover()) {
      mover->OriginalPos = Vector3(0.f);
      mover->WarpToOriginalPos();
    }
    UpdateLeaderPosition();
  }
  UpdateBodyColliderSize();
}

void TiledTower::ShiftTilesUp() {
  if (_tiles.empty() || IsFull()) return;
  for (Tile* tile : _tiles) {
    TileLocalMover* mover = tile->LocalMover();
    if (!mover) continue;
    mover->OriginalPos.y += _tileHeight;
    mover->WarpToOriginalPos();
  }
}

Tile* TiledTower::CreateTile() {
  if (!_tileTemplate) return nullptr;
  Tile* tile = Pooling::PoolingExt::Pool<Tile>(_tileTemplate);
  if (!tile) return nullptr;
  tile->TileTransform().SetParent(_transform, false);
  _tiles.push_back(tile);
  if (_bend) {
    _bend->AddMover(tile->ModelLocalMover());
    _bend->AddTileMover(tile->LocalMover());
  }
  if (_renderGroup && tile->TileRenderer()) _renderGroup->Add(*tile->TileRenderer());
  tile->SetMaterialPropertyBlock(_materialProps);
  return tile;
}

void TiledTower::RemoveTileAt(std::size_t index) {
  Tile* tile = _tiles[index];
  LeaveRenderGroup(tile);
  tile->Decommission();
  _tiles.erase(_tiles.begin() + static_cast<std::ptrdiff_t>(index));
  if (_bend) {
    _bend->RemoveMover(tile->ModelLocalMover());
    _bend->RemoveTileMover(tile->LocalMover());
  }
  // Fired after the erase, so listeners already see the smaller count; the figure is lowered only
  // afterwards, by the caller.
  OnTileRemoved.Fire();
}

// Taking the tile off _releasing is what ends Cleanup's loop, which calls this until the list is
// empty. The model's mover is not handled here because IncreaseOneAnim removed it when the tile
// was set aside.
void TiledTower::ReleaseTile(Tile* tile) {
  auto it = std::find(_releasing.begin(), _releasing.end(), tile);
  if (it != _releasing.end()) _releasing.erase(it);
  LeaveRenderGroup(tile);
  tile->Decommission();
  if (_bend) _bend->RemoveTileMover(tile->LocalMover());
}

void TiledTower::LeaveRenderGroup(Tile* tile) {
  if (_renderGroup && tile->TileRenderer()) _renderGroup->Remove(*tile->TileRenderer());
}

// The figure's copies stand at the copy places: they lend the group their
// offsets (when the tower shows copies at all) and take its visibility there.
void TiledTower::ConnectCopies() {
  ClosedSpace::RealLeader* real = _leader->RealObject();
  if (!_renderGroup || !real) return;
  // Cleared before joining again, so a repeated reset does not pile up renderers and offsets from
  // the previous round.
  _renderGroup->ClearCopyRenderers();
  _renderGroup->ClearCopyOffsets();
  real->_copyGroup = _createFakes ? _renderGroup : nullptr;
  const auto& fakes = real->Fakes();
  for (std::size_t i = 0; i < fakes.size(); ++i)
    if (auto* fake = dynamic_cast<ClosedSpace::FakeLeader*>(fakes[i])) {
      // A copy is the same figure seen again: it shows the real one's pose.
      if (fake->Animator()) fake->Animator()->Follow(_leader->_animator);
      if (_createFakes) fake->JoinRenderGroup(*_renderGroup, static_cast<int>(i));
    }
  if (_createFakes) real->ForceTranslateFakes();
}

void TiledTower::UpdateLeaderPosition() {
  // The figure stands on the top tile: 4 tiles of height 0.5 put it at y = 2.
  _currentHumanPos.y = _tileHeight * static_cast<float>(TilesCount());
  if (!_leader || !_leader->LocalMover()) return;
  _leader->LocalMover()->OriginalPos = _currentHumanPos;
  _leader->LocalMover()->WarpToOriginalPos();
}

void TiledTower::UpdateBodyColliderSize() {
  if (_bodyColldder) _bodyColldder->SetHeight(_tileHeight * static_cast<float>(TilesCount()));
  UpdateRenderBounds();
}

// From just below the ground to the top of the highest wave with the figure
// and the sway above it.
void TiledTower::UpdateRenderBounds() {
  if (!_renderGroup) return;
  const float n = static_cast<float>(TilesCount());
  // The factor never falls below 1, so the box always covers the stack at rest. With height 0.5,
  // 10 tiles, amplitude 1.5, elevation 1 and reach 2, stack is 7.5, top 10 and bottom -0.5, giving
  // a centre of 4.75 and a half height of 5.25.
  const float stack = _tileHeight * n * std::max(1.f, _amplitudeToTiles.Evaluate(n));
  const float bottom = -_tileHeight, top = stack + _tileHeight * _elevation + _renderReach;
  Platform::Bounds b;
  b.center = Vector3(0.f, 0.5f * (bottom + top), 0.f);
  b.extents = Vector3(_renderReach, 0.5f * (top - bottom), _renderReach);
  _renderGroup->SetLocalBounds(b);
}

// ---- paced resize

void TiledTower::FinsihIncreasingAnimations() {
  // Applies the steps still owed in one go; the waiting callback is not run here.
  if (_increaseCount == 0) return;
  Increase(_increaseCount);
  _increaseCount = 0;
  StopUpdates();
}

void TiledTower::SetSizeAnim(int size, float time, Callback onAnimEnd) {
  // The earlier resize is settled first, so the difference below is taken from its final size. Its
  // callback, if still waiting, is replaced without being run.
  FinsihIncreasingAnimations();
  int diff = Platform::Mathf::Clamp(size, 0, _tilesLimit) - TilesCount();
  _increaseCount = diff;
  _onAnimEnd = std::move(onAnimEnd);
  // Far enough in the past that the first step does not wait, as long as the interval is under 10
  // s.
  _lastIncreaseTime = -10.f;
  // Going from 4 to 10 tiles in 3 s gives 0.5 s a step, or less if the maximum is lower. Updates
  // make at most one step each, so very short times stretch to the frame rate.
  float perStep = diff != 0 ? time / static_cast<float>(std::abs(diff)) : 0.f;
  _tileIncreaseDeltaTime = Platform::Mathf::Clamp(perStep, 0.f, _maxTileIncreaseDeltaTime);
  // Started even when the size is already right, so the callback still comes, on the next update.
  StartUpdates();
}

void TiledTower::OnSystemUpdate(float) {
  if (_increaseCount != 0) {
    float now = Platform::Time::time();
    if (now > _lastIncreaseTime + _tileIncreaseDeltaTime) {
      _lastIncreaseTime = now;
      if (_increaseCount > 0) {
        Increase(1);
        // Counted down even if Increase could add nothing, so the resize always comes to an end.
        --_increaseCount;
        if (_leader) _leader->Jump();
      } else {
        Increase(-1);
        ++_increaseCount;
      }
    }
    return;
  }
  // Reached on the update after the last step. Updates are stopped and the callback is taken out
  // before it runs, so it may call SetSizeAnim again.
  StopUpdates();
  Callback done = std::move(_onAnimEnd);
  _onAnimEnd = nullptr;
  if (done) done();
}

void TiledTower::StartUpdates() {
  if (_updating) return;
  _updating = true;
  UpdateSystemExt::StartUpdate(this);
}

void TiledTower::StopUpdates() {
  if (!_updating) return;
  _updating = false;
  UpdateSystemExt::StopUpdate(this);
}

// _increaseCount stays as it is, so FinsihIncreasingAnimations can still apply the remaining
// steps.
void TiledTower::OnDisable() { StopUpdates(); }

// ---- flying tiles

void TiledTower::IncreaseOneAnim(const Vector3& startTilePos, const Platform::Quaternion& startTileRotation) {
  if (_battleStarted)
    ShiftTilesUp();
  else
    AnimateExistingTiles();
  // Read before CreateTile, which adds a tile. A full tower still shows the flight, but the tile
  // is taken off the stack at once and released on arrival, so the size does not change.
  bool wasFull = IsFull();
  Tile* tile = CreateTile();
  if (tile) {
    if (wasFull) {
      _tiles.pop_back();
      _releasing.push_back(tile);
      if (_bend) _bend->RemoveMover(tile->ModelLocalMover());
    }
    Platform::Transform& t = tile->TileTransform();
    // The world pose is set after parenting and before MoveTo, which works out its speed from the
    // resulting local position.
    t.SetPositionAndRotation(startTilePos, startTileRotation);
    Platform::Tweens::LocalRotateQuaternion(t, Platform::Identity(), _tilePlaceDuration);
    if (TileLocalMover* mover = tile->LocalMover()) {
      mover->OriginalPos = Vector3(0.f);
      TileLocalMover::Callback arrived;
      if (wasFull) arrived = [this, tile] { ReleaseTile(tile); };
      mover->MoveTo(Vector3(0.f), _tilePlaceDuration, 0.f, std::move(arrived));
    }
  }
  if (_leader) _leader->Jump();
  // Outside battle the wave has already raised the figure's OriginalPos, and warping it here would
  // cut its jump short.
  if (_battleStarted) UpdateLeaderPosition();
  UpdateBodyColliderSize();
}

void TiledTower::IncreaseAnim(const std::vector<Vector3>& positions,
                              const std::vector<Platform::Quaternion>& rotations) {
  for (std::size_t i = 0; i < positions.size(); ++i)
    IncreaseOneAnim(positions[i], i < rotations.size() ? rotations[i] : Platform::Identity());
}

void TiledTower::AnimateExistingTiles() {
  int n = TilesCount();
  float h = _tileHeight;
  float k = _amplitudeToTiles.Evaluate(static_cast<float>(n));
  // The extra spacing per tile at the peak. With 4 tiles, height 0.5, amplitude 1.5 and elevation
  // 1, step is 0.25 and shift 1.5, so the tiles rise 1.5, 1.25, 1 and 0.75 from the top down.
  float step = h * (k - 1.f);
  // The wait before coming down, not before rising. If the maximum allows 0.08 s for 4 tiles, the
  // waits are 0.08, 0.06, 0.04 and 0.02 from the top, so the lowest tile falls first.
  float delay = Platform::Mathf::Clamp(0.02f * static_cast<float>(n), 0.02f, _maxAnimTime - (_upTime + _downTime));
  float shift = static_cast<float>(n) * step + h * _elevation;
  if (_leader) AnimateTile(_leader->LocalMover(), shift, _upTime, _downTime, delay);
  for (int i = 0; i < n; ++i) {
    float fi = static_cast<float>(i);
    AnimateTile(_tiles[static_cast<std::size_t>(i)]->LocalMover(), shift - fi * step, _upTime, _downTime,
                delay - fi * delay / static_cast<float>(n));
  }
}

void TiledTower::AnimateTile(TileLocalMover* mover, float rise, float upTime, float downTime, float delay) {
  if (!mover) return;
  Vector3 resting = mover->OriginalPos;
  // Runs before the new tile is created, so a tower with room rises by one height to make its
  // place, and a full one returns to where it was.
  if (!IsFull()) resting.y += _tileHeight;
  // Stored at once rather than on arrival, so a second gain during the wave builds on the new
  // resting place.
  mover->OriginalPos = resting;
  mover->MoveThereAndBack(resting + Vector3(0.f, rise, 0.f), upTime, resting, downTime, delay);
}

}  // namespace Dashers::Tower
