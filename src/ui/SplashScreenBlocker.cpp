/*
 * Counts the title time first and then the extra delay, one after the other, before deactivating
 * its own object.
 */
#include "ui/SplashScreenBlocker.h"

#include "framework/update/UpdateSystemExt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace UI {

void SplashScreenBlocker::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }
void SplashScreenBlocker::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

void SplashScreenBlocker::OnSystemUpdate(float) {
  const float dt = Platform::Time::unscaledDeltaTime();
  if (_delayBeforeHiding) {
    _delayTimer -= dt;
    if (_delayTimer <= 0.f) gameObject().SetActive(false);
    return;
  }
  _shownFor += dt;
  if (splashFinished()) {
    _delayBeforeHiding = true;
    // The delay starts counting on the next update, so the defaults give at least 1 + 0.1 seconds.
    _delayTimer = _delayBeforeDisable;
  }
}

}  // namespace UI
