#pragma once
#include "contracts/IVisible.h"
#include "framework/update/ILateUpdatable.h"
#include "platform/core/Component.h"

namespace Platform {
class Animator;
class MaterialPropertyBlock;
class Renderer;
}  // namespace Platform
namespace ClosedSpace {
class RealLeader;
}

namespace Dashers::Tower {

class TileLocalMover;

// The figure on top of a tower. Every look and animation change is applied
// to its mirrored copies too, so copies by the edges stay in step; in the
// late phase, after every mover of the frame, the copies' models take the
// real model's pose, so they sway with it.
class Leader : public Platform::Component, public virtual Data::Contracts::IVisible, public UpdateSys::ILateUpdatable {
 public:
  DASHERS_COMPONENT(Leader, Platform::Component, Data::Contracts::IVisible)
  Platform::GameObject* _crown = nullptr;
  Platform::Transform* _transform = nullptr;
  ClosedSpace::RealLeader* _realLeader = nullptr;
  TileLocalMover* _localMover = nullptr;
  TileLocalMover* _modelLocalMover = nullptr;
  Platform::Animator* _animator = nullptr;
  Platform::Renderer* _renderer = nullptr;
  Platform::Transform* _model = nullptr;  // what the sway offsets

  bool IsVisible() const override;
  Platform::Vector3 Position() const override;
  Platform::Transform& Transform() const override;
  ClosedSpace::RealLeader* RealObject() const { return _realLeader; }
  TileLocalMover* LocalMover() const { return _localMover; }
  TileLocalMover* ModelLocalMover() const { return _modelLocalMover; }

  void ResetToInitialState();
  void Jump();
  void Victory();
  void Throw();
  void ToggleCrown(bool active);
  void SetMaterialPropertyBlock(const Platform::MaterialPropertyBlock& block);
  Data::Contracts::IVisible& GetNearestAvatarFor(const Platform::Vector3& pos);

  void OnSystemLateUpdate(float deltaTime) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetTrigger(const char* name);
  void SetBool(const char* name, bool value);
};

}  // namespace Dashers::Tower
