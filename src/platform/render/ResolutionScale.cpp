#include "platform/render/ResolutionScale.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void ResolutionScale::AddFrame(float seconds) {
  if (!(seconds > 0.f)) return;
  _sum += seconds;
  ++_frames;
  if (_frames < _s.windowFrames && !(_frames >= 2 && _sum >= _s.windowSeconds)) return;
  const float average = _sum / static_cast<float>(_frames);
  _sum = 0.f;
  _frames = 0;
  if (average > _s.targetSeconds * _s.lateFactor) {
    // A step up that made frames late is tried again only after longer.
    if (_lastWasUp) _hold = std::min(_hold * 2, _s.maxHoldWindows);
    _lastWasUp = false;
    _onTime = 0;
    // The world's cost goes with its pixels, the square of the density: very
    // late frames take it down to what would have been on time at once.
    const float fitting = _density * std::sqrt(_s.targetSeconds * _s.lateFactor / average);
    _density = std::max(std::min(_s.minDensity, _ceiling), std::min(_density - _s.step, fitting));
  } else if (average <= _s.targetSeconds * _s.onTimeFactor) {
    if (_density >= _ceiling) return;
    if (++_onTime < _hold) return;
    _onTime = 0;
    _density = std::min(_ceiling, _density + _s.step);
    _lastWasUp = true;
  } else {
    _onTime = 0;
  }
}

void ResolutionScale::SetScreen(int pointsWide, int pointsHigh, float pixelRatio) {
  if (pointsWide <= 0 || pointsHigh <= 0 || !(pixelRatio > 0.f)) return;
  const float points = static_cast<float>(pointsWide) * static_cast<float>(pointsHigh);
  _pixelRatio = pixelRatio;
  _ceiling = std::min(pixelRatio, std::sqrt(static_cast<float>(_s.maxPixels) / points));
  // A new screen starts at its finest; a resize keeps what the frames allowed.
  _density = _screenSet ? std::min(_density, _ceiling) : _ceiling;
  _screenSet = true;
}

float ResolutionScale::scale() const { return std::clamp(_density / _pixelRatio, 0.05f, 1.f); }

}  // namespace Platform
