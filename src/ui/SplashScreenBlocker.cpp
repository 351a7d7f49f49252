/*
 * Counts the title's time up and then the extra wait down, one update at a time, and deactivates
 * its own object when the wait runs out.
 */
#include "ui/SplashScreenBlocker.h"

#include "framework/update/UpdateSystemExt.h"
#include "platform/app/Input.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace UI {

void SplashScreenBlocker::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }
void SplashScreenBlocker::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

void SplashScreenBlocker::OnSystemUpdate(float) {
  // Pointers stop at the image; keys would still reach the lobby behind it.
  Platform::Input::ResetInputAxes();
  const float dt = Platform::Time::unscaledDeltaTime();
  if (_delayBeforeHiding) {
    _delayTimer -= dt;
    if (_delayTimer <= 0.f) gameObject().SetActive(false);
    return;
  }
  _shownFor += dt;
  if (splashFinished()) {
    _delayBeforeHiding = true;
    // Counted down from the next update on, so even a zero wait lasts one more.
    _delayTimer = _delayBeforeDisable;
  }
}

}  // namespace UI
