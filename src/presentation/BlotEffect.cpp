/*
 * Shows, hides and tints a pooled blot. Awake ties a Cleanup subscription to the game object, so
 * the signal decommissions it.
 */
#include "presentation/BlotEffect.h"

#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProperty.h"

namespace Presentation {

void BlotEffect::Awake() {
  Data::Hub::Cleanup.Subscribe([this] { Decommission(); }).AddTo(gameObject());
}

void BlotEffect::Commission() { gameObject().SetActive(true); }

void BlotEffect::Decommission() {
  // A Cleanup that arrives when the blot is already back must not return it to the pool twice.
  if (!IsCommissioned()) return;
  gameObject().SetActive(false);
  Pooling::PoolingExt::ReturnToPool(this);
}

void BlotEffect::SetColor(const Platform::Color& color) {
  static const int kColor = Platform::ShaderProperty::PropertyToID("_Color");
  _propertyBlock.SetColor(kColor, color);
  if (_renderer) _renderer->SetPropertyBlock(_propertyBlock);
}

}  // namespace Presentation
