/*
 * Steps a displayed number up towards a target from the update system. Animate sets the range and
 * registers for updates; reaching the target or being disabled unregisters.
 */
#include "ui/texts/GainCounterText.h"

#include "framework/update/UpdateSystemExt.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "utility/StringCache.h"

namespace UI::Texts {

void GainCounterText::Display(int value) {
  if (_text) _text->SetText(Utility::StringCache::CachedString(value));
}

void GainCounterText::Animate(int from, int to, float startDelay, float speed) {
  _to = to;
  _startDelay = startDelay;
  // A speed of 50 gives 0.02 s between steps; zero or less removes the wait, giving one step per
  // update.
  _changeDelay = speed > 0.f ? 1.f / speed : 0.f;
  _currentValue = from;
  _startTime = Platform::Time::time();
  Display(from);
  // A restart during a count replaces the range without registering twice.
  if (!_registered) {
    UpdateSys::UpdateSystemExt::StartUpdate(this);
    _registered = true;
  }
}

void GainCounterText::OnSystemUpdate(float) {
  // A target at or below the start stops without counting down.
  if (_currentValue >= _to) {
    Stop();
    return;
  }
  const float now = Platform::Time::time();
  if (now > _startTime + _startDelay && now > _lastChangeTime + _changeDelay) {
    _lastChangeTime = now;
    ++_currentValue;
    Display(_currentValue);
  }
}

void GainCounterText::OnDisable() { Stop(); }

void GainCounterText::Stop() {
  if (!_registered) return;
  UpdateSys::UpdateSystemExt::StopUpdate(this);
  _registered = false;
}

}  // namespace UI::Texts
