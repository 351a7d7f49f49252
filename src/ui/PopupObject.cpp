#include "ui/PopupObject.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace UI {

using Platform::Tweens;

void PopupObject::Popup() {
  if (!_rectTransform) return;
  Platform::Transform& t = _rectTransform->transform();
  Tweens::Complete(t);
  t.SetLocalScale(Platform::Vector3(0.f));
  _animSequence = Tweens::MakeSequence();
  _animSequence.Append(Tweens::Scale(*_rectTransform, 1.f, _fadeDuration).SetEase(Platform::Ease::OutBack))
      .AppendInterval(_stayDuration)
      .Append(Tweens::Scale(*_rectTransform, 0.f, _fadeDuration).SetEase(Platform::Ease::InQuad));
}

void PopupObject::OnEnable() {
  if (_rectTransform) _rectTransform->transform().SetLocalScale(Platform::Vector3(0.f));
}

void PopupObject::OnDisable() {
  if (_rectTransform) Tweens::Complete(_rectTransform->transform());
}

}  // namespace UI
