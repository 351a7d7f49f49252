/*
 * Switches a screen root on with a scale tween, or off at once.
 */
#include "ui/screens/ScreenTransition.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace UI::Screens {

void ToggleRoot(Platform::GameObject* root, bool show) {
  if (!root) return;
  Platform::Transform& t = root->transform();
  if (!show) {
    // Ends a running pop-in first, so no tween goes on scaling a hidden root.
    Platform::Tweens::Complete(t);
    root->SetActive(false);
    return;
  }
  // Showing a visible root again must not replay the pop-in.
  if (root->activeSelf()) return;
  root->SetActive(true);
  t.SetLocalScale(Platform::Vector3(0.9f, 0.9f, 1.f));
  Platform::Tweens::Scale(t, Platform::Vector3(1.f), kShowDuration).SetEase(Platform::Ease::OutBack).SetUpdate(true);
}

}  // namespace UI::Screens
