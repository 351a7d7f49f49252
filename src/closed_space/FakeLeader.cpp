/*
 * Shows a tower figure's look on its mirrored copy: crown, model pose, material properties and
 * visibility. Each part is optional, and a call for one that is not set does nothing.
 */
#include "closed_space/FakeLeader.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/Renderer.h"

namespace ClosedSpace {

bool FakeLeader::IsVisible() const { return _renderer && _renderer->isVisible(); }

void FakeLeader::ToggleCrown(bool active) {
  if (_crown) _crown->SetActive(active);
}

void FakeLeader::MirrorModel(const Platform::Transform& realModel) {
  // Copies the local pose only, so the sway is added on top of wherever the copy itself was
  // placed.
  if (_model) _model->SetLocalPositionAndRotation(realModel.localPosition(), realModel.localRotation());
}

void FakeLeader::JoinRenderGroup(Platform::RenderGroup& group, int copy) {
  if (_renderer) group.AddCopyRenderer(copy, *_renderer);
  if (_crown)
    if (auto* crown = _crown->GetComponent<Platform::Renderer>()) group.AddCopyRenderer(copy, *crown);
}

void FakeLeader::SetMaterialPropertyBlock(const Platform::MaterialPropertyBlock& block) {
  if (_renderer) _renderer->SetPropertyBlock(block);
}

}  // namespace ClosedSpace
