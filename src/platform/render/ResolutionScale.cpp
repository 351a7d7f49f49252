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
  const float floor = std::min(_s.minDensity, _canvas);
  if (average > _s.targetSeconds * _s.lateFactor) {
    // A step up that made frames late is tried again only after longer.
    if (_lastWasUp) _hold = std::min(_hold * 2, _s.maxHoldWindows);
    _lastWasUp = false;
    _onTime = 0;
    if (_density > floor) {
      // The world's cost goes with its pixels, the square of the density:
      // very late frames take it down to what would have been on time at once.
      const float fitting = _density * std::sqrt(_s.targetSeconds * _s.lateFactor / average);
      _density = std::max(floor, std::min(_density - _s.step, fitting));
    } else {
      _canvas = std::max(1.f, _canvas - _s.step);
      _density = std::min(_density, _canvas);
    }
  } else if (average <= _s.targetSeconds * _s.onTimeFactor) {
    if (_canvas >= _ceiling && _density >= _canvas) return;
    if (++_onTime < _hold) return;
    _onTime = 0;
    _lastWasUp = true;
    if (_canvas < _ceiling)
      _canvas = std::min(_ceiling, _canvas + _s.step);
    else
      _density = std::min(_canvas, _density + _s.step);
  } else {
    _onTime = 0;
  }
}

void ResolutionScale::SetScreen(int pointsWide, int pointsHigh, float pixelRatio) {
  if (pointsWide <= 0 || pointsHigh <= 0 || !(pixelRatio > 0.f)) return;
  const float points = static_cast<float>(pointsWide) * static_cast<float>(pointsHigh);
  _ceiling = std::max(1.f, std::min(pixelRatio, std::sqrt(static_cast<float>(_s.maxPixels) / points)));
  // A resize keeps what the frames allowed.
  _canvas = _screenSet ? std::min(_canvas, _ceiling) : _ceiling;
  _density = _screenSet ? std::min(_density, _canvas) : _canvas;
  _screenSet = true;
}

float ResolutionScale::scale() const { return std::clamp(_density / _canvas, 0.05f, 1.f); }

}  // namespace Platform
