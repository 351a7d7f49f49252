#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {
class Renderer;
class Transform;
}  // namespace Platform

namespace Presentation {

class ShaderAnimData;

// Plays clips baked for the shader: it only tells the renderer which clip runs
// and since when ("_TexIndex", "_Length", "_StartAnimTime"); the shader does
// the rest.
class ShaderAnimator : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(ShaderAnimator, Platform::Behaviour)
  struct AnimState {
    const ShaderAnimData* AnimData = nullptr;
  };

  // Plays the state from now; the state already playing is not restarted.
  // Throws std::out_of_range for an index that names no state.
  void PlayState(int index);
  // As if it had started that fraction of the clip ago (never before time 0).
  void PlayState(int index, float clipFraction);
  void SetColor(const Platform::Color& color);

  int CurrentStateIndex() const { return _currentStateIndex; }
  Platform::Transform& Transform() const;
  const Platform::Color& Color() const { return _color; }
  const Platform::MaterialPropertyBlock& PropertyBlock() const { return _propertyBlock; }

  // Template data.
  void SetStates(std::vector<AnimState> states) { _states = std::move(states); }
  void SetRenderer(Platform::Renderer* renderer) { _renderer = renderer; }
  void SetTransform(Platform::Transform* transform) { _transform = transform; }

 private:
  void Play(int index, float startTime);
  void Apply();

  std::vector<AnimState> _states;
  Platform::Renderer* _renderer = nullptr;
  Platform::Transform* _transform = nullptr;
  int _currentStateIndex = -1;
  Platform::MaterialPropertyBlock _propertyBlock;
  Platform::Color _color{1.f, 1.f, 1.f, 1.f};
};

}  // namespace Presentation
