#include "closed_space/FakeLeader.h"

#include "platform/render/Renderer.h"

namespace ClosedSpace {

bool FakeLeader::IsVisible() const { return _renderer && _renderer->isVisible(); }

void FakeLeader::ToggleCrown(bool active) {
  if (_crown) _crown->SetActive(active);
}

void FakeLeader::SetMaterialPropertyBlock(const Platform::MaterialPropertyBlock& block) {
  if (_renderer) _renderer->SetPropertyBlock(block);
}

}  // namespace ClosedSpace
