/*
 * Plays the notice from one elapsed-time counter that Popup resets and each update advances.
 * Updates are registered only while it plays, and Complete ends that for a finished, restarted or
 * disabled notice alike.
 */
#include "ui/PopupObject.h"

#include "framework/update/UpdateSystemExt.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace UI {

using Platform::Easing;

void PopupObject::SetScale(float s) {
  if (_rectTransform) _rectTransform->transform().SetLocalScale(Platform::Vector3(s, s, 1.f));
}

void PopupObject::Popup() {
  if (!_rectTransform) return;
  // Finishes any tween on this transform first, so it cannot overwrite the scale set below.
  Platform::Tweens::Complete(_rectTransform->transform());
  // Ends a run in progress, so its update registration is removed before a new one is made.
  Complete();
  SetScale(0.f);
  _elapsed = 0.f;
  _playing = true;
  UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void PopupObject::OnSystemUpdate(float deltaTime) {
  if (!_playing) return;
  _elapsed += deltaTime;
  // A zero fade time would divide by zero below.
  const float fade = _fadeDuration > 0.f ? _fadeDuration : 1e-6f;
  // With a fade of 0.5 and a stay of 1, it grows until 0.5, holds until 1.5 and is gone at 2.0.
  const float shrinkStart = fade + _stayDuration;
  if (_elapsed < fade) {
    // OutBack overshoots, so the scale briefly passes 1 before settling.
    SetScale(Easing::Evaluate(Platform::Ease::OutBack, _elapsed / fade));
  } else if (_elapsed < shrinkStart) {
    SetScale(1.f);
  } else if (_elapsed < shrinkStart + fade) {
    SetScale(1.f - Easing::Evaluate(Platform::Ease::InQuad, (_elapsed - shrinkStart) / fade));
  } else {
    Complete();
  }
}

void PopupObject::Complete() {
  if (!_playing) return;
  _playing = false;
  SetScale(0.f);
  UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void PopupObject::OnEnable() { SetScale(0.f); }

void PopupObject::OnDisable() {
  if (_rectTransform) Platform::Tweens::Complete(_rectTransform->transform());
  Complete();
}

}  // namespace UI
