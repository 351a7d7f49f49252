#pragma once
#include "platform/core/Behaviour.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {

// Base of everything that draws. Holds the applied property block and the
// visibility the camera's frustum test writes each frame (headless too).
class Renderer : public Behaviour {
 public:
  void SetPropertyBlock(const MaterialPropertyBlock& block) {
    _block = block;
    _hasBlock = true;
  }
  // Copies the applied block into `out` (empty when none is applied).
  void GetPropertyBlock(MaterialPropertyBlock& out) const {
    if (_hasBlock)
      out = _block;
    else
      out.Clear();
  }
  bool HasPropertyBlock() const { return _hasBlock; }
  void ClearPropertyBlock() {
    _block.Clear();
    _hasBlock = false;
  }
  const MaterialPropertyBlock& propertyBlock() const { return _block; }

  bool isVisible() const { return _isVisible; }
  void SetVisible(bool visible) { _isVisible = visible; }

 private:
  MaterialPropertyBlock _block;
  bool _hasBlock = false;
  bool _isVisible = false;
};

}  // namespace Platform
