#pragma once
#include "closed_space/FakeObject.h"
#include "contracts/IVisible.h"

namespace Platform {
class MaterialPropertyBlock;
class RenderGroup;
class Renderer;
}  // namespace Platform

namespace ClosedSpace {

// A mirrored copy of a tower's figure.
class FakeLeader : public FakeObject, public virtual Data::Contracts::IVisible {
 public:
  DASHERS_COMPONENT(FakeLeader, FakeObject, Data::Contracts::IVisible)
  Platform::GameObject* _crown = nullptr;
  Platform::Renderer* _renderer = nullptr;
  Platform::Transform* _model = nullptr;  // what the tower's sway offsets

  bool IsVisible() const override;
  Platform::Vector3 Position() const override { return FakeObject::Position(); }
  Platform::Transform& Transform() const override { return FakeObject::Transform(); }
  void ToggleCrown(bool active);
  // Poses its model as the real figure's model is posed (the sway).
  void MirrorModel(const Platform::Transform& realModel);
  void SetMaterialPropertyBlock(const Platform::MaterialPropertyBlock& block);
  // Its figure and crown take the visibility of the group's copy place `copy`.
  void JoinRenderGroup(Platform::RenderGroup& group, int copy);
};

}  // namespace ClosedSpace
