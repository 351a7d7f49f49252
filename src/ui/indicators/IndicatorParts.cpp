/*
 * Draws the two faces of a marker, a label and an arrow, from a screen point and a score. Both
 * turn the point into their parent's local space with ScreenToRect; the label is placed right
 * there, while the arrow is first clamped to the parent, kept away from its middle and rotated.
 * Init stores the camera that the conversion needs and leaves the part hidden until Toggle shows
 * it. The arrow keeps its result in _localPoint, so a later layout step can start from it.
 */
#include "ui/indicators/IndicatorParts.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "utility/StringCache.h"

namespace UI::Indicators {

using Platform::Vector2;

Vector2 ScreenToRect(const Platform::RectTransform& rect, const Vector2& screenPoint, const Platform::Camera* camera,
                     bool screenSpaceIsOverlay) {
  Vector2 local(0.f);
  if (!Platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(
          rect, screenPoint, screenSpaceIsOverlay ? nullptr : camera, local))
    return Vector2(0.f);
  return local;
}

namespace {
void SetActiveIfDiffers(Platform::GameObject* go, bool active) {
  // Toggle runs on every marker refresh, so SetActive is called just on a real change.
  if (go && go->activeSelf() != active) go->SetActive(active);
}
}  // namespace

void StateIndicator::Init(const Platform::Camera* camera, bool screenSpaceIsOverlay) {
  _camera = camera;
  _screenSpaceIsOverlay = screenSpaceIsOverlay;
  Toggle(false);
}

void StateIndicator::Toggle(bool active) { SetActiveIfDiffers(_sceneObject, active); }

void StateIndicator::SetColor(const Platform::Color& color) {
  if (_nameText) _nameText->SetColor(color);
  if (_scoreText) _scoreText->SetColor(color);
}

void StateIndicator::SetName(const std::string& name) {
  if (_nameText) _nameText->SetText(name);
}

void StateIndicator::UpdateState(const Vector2& screenPoint, int score) {
  if (_scoreText) _scoreText->SetText(Utility::StringCache::CachedString(score));
  if (!_rectTransform || !_parentRect) return;
  _rectTransform->SetAnchoredPosition(ScreenToRect(*_parentRect, screenPoint, _camera, _screenSpaceIsOverlay));
}

void ArrowIndicator::Init(const Platform::Camera* camera, bool screenSpaceIsOverlay) {
  _camera = camera;
  _screenSpaceIsOverlay = screenSpaceIsOverlay;
  Toggle(false);
}

void ArrowIndicator::Toggle(bool active) { SetActiveIfDiffers(_sceneObject, active); }

void ArrowIndicator::SetColor(const Platform::Color& color) {
  if (_scoreText) _scoreText->SetColor(color);
  if (_arrowImage) _arrowImage->SetColor(color);
}

void ArrowIndicator::UpdateState(const Vector2& screenPoint, int score) {
  if (_scoreText) _scoreText->SetText(Utility::StringCache::CachedString(score));
  if (!_parentRect || !_rectTransform) return;
  _localPoint = ScreenToRect(*_parentRect, screenPoint, _camera, _screenSpaceIsOverlay);
  const Platform::Rect parentRect = _parentRect->rect();
  const Vector2 parent = parentRect.size();
  // A direct child gets its size from the parent rectangle already fetched above; otherwise the
  // transform is asked for it.
  const Vector2 own = _rectTransform->parentRect() == _parentRect ? _rectTransform->RectInside(parentRect).size()
                                                                  : _rectTransform->size();
  // Half the arrow's size is taken off so that its whole box stays inside: a parent 1000 wide and
  // an arrow 100 wide allow x from -450 to 450. The floor of 0 pins an arrow larger than its
  // parent to the middle and keeps the bounds of std::clamp in order.
  const float limitX = std::max(parent.x * 0.5f - own.x * 0.5f, 0.f);
  const float limitY = std::max(parent.y * 0.5f - own.y * 0.5f, 0.f);
  _localPoint.x = std::clamp(_localPoint.x, -limitX, limitX);
  _localPoint.y = std::clamp(_localPoint.y, -limitY, limitY);
  // A point near the middle is pushed out along its own direction: with a minimum of 200, (30, 40)
  // has length 50 and becomes (120, 160).
  if (std::abs(_localPoint.x) < _minDistanceToCenter && std::abs(_localPoint.y) < _minDistanceToCenter) {
    const float length = std::sqrt(_localPoint.x * _localPoint.x + _localPoint.y * _localPoint.y);
    // A point exactly on the centre has no direction and stays there.
    if (length > 1e-5f) _localPoint = _localPoint / length * _minDistanceToCenter;
  }
  if (_arrow) {
    // A direction to the right, (1, 0), gives -90 degrees and one to the left gives 90; a zero
    // direction leaves the arrow upright.
    const Vector2 to = _localPoint - Center;
    // Signed angle from up (0, 1) to the direction, counter-clockwise positive.
    const float degrees = (to.x == 0.f && to.y == 0.f) ? 0.f : std::atan2(-to.x, to.y) * Platform::Mathf::Rad2Deg;
    _arrow->transform().SetLocalRotation(Platform::Euler(0.f, 0.f, degrees));
  }
  _rectTransform->SetAnchoredPosition(_localPoint);
}

}  // namespace UI::Indicators
