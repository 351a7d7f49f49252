/*
 * Starts baked clips on a renderer by writing shader values into one property block and pushing
 * the whole block. Both PlayState overloads ignore the state already current and hand Play a start
 * time; Play validates, records the state and fills the block. SetColor writes to the same block,
 * so clip and colour survive each other's updates.
 */
#include "presentation/ShaderAnimator.h"

#include <stdexcept>
#include <string>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProperty.h"
#include "presentation/ShaderAnimData.h"

namespace Presentation {
namespace {
struct Ids {
  int texIndex = Platform::ShaderProperty::PropertyToID("_TexIndex");
  int length = Platform::ShaderProperty::PropertyToID("_Length");
  int startAnimTime = Platform::ShaderProperty::PropertyToID("_StartAnimTime");
  int color = Platform::ShaderProperty::PropertyToID("_Color");
};
// The ids are looked up on the first call, not during static initialisation, and reused
// afterwards.
const Ids& Id() {
  static const Ids ids;
  return ids;
}
}  // namespace

Platform::Transform& ShaderAnimator::Transform() const { return _transform ? *_transform : transform(); }

void ShaderAnimator::PlayState(int index) {
  if (index == _currentStateIndex) return;
  Play(index, Platform::Time::time());
}

void ShaderAnimator::PlayState(int index, float clipFraction) {
  if (index == _currentStateIndex) return;
  const float now = Platform::Time::time();
  // A bad index or missing clip just yields length 0 here, leaving Play to throw.
  const ShaderAnimData* clip = index >= 0 && static_cast<std::size_t>(index) < _states.size()
                                   ? _states[static_cast<std::size_t>(index)].AnimData
                                   : nullptr;
  const float length = clip ? clip->Length() : 0.f;
  // At time 10, a 2 s clip at fraction 0.25 starts at 9.5; at time 0.3 the result would be -0.2
  // and becomes 0.
  Play(index, Platform::Mathf::Clamp(now - length * clipFraction, 0.f, now));
}

void ShaderAnimator::Play(int index, float startTime) {
  if (index < 0 || static_cast<std::size_t>(index) >= _states.size())
    throw std::out_of_range("ShaderAnimator:: No state " + std::to_string(index) + " on " + name());
  const ShaderAnimData* clip = _states[static_cast<std::size_t>(index)].AnimData;
  if (!clip)
    throw std::invalid_argument("ShaderAnimator:: State " + std::to_string(index) + " has no clip on " + name());
  // Stored only after both checks, so a throw leaves the previous state and block untouched.
  _currentStateIndex = index;
  _propertyBlock.SetFloat(Id().texIndex, static_cast<float>(clip->TexIndex()));
  _propertyBlock.SetFloat(Id().length, clip->Length());
  _propertyBlock.SetFloat(Id().startAnimTime, startTime);
  Apply();
}

void ShaderAnimator::SetColor(const Platform::Color& color) {
  _color = color;
  _propertyBlock.SetColor(Id().color, color);
  Apply();
}

void ShaderAnimator::Apply() {
  if (_renderer) _renderer->SetPropertyBlock(_propertyBlock);
}

}  // namespace Presentation
