/*
 * Follows the Hub's tap signals: a press shows the stick and moves its base to the finger, a held
 * tap moves the handle, and a release hides both and puts them back. Screen points are turned into
 * the local space of a bounding rectangle before anything is placed. Missing UI references make
 * the affected step do nothing.
 */
#include "dashers/control/JoystickUI.h"

#include "framework/signals/Hub.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace UI::JoystickInputs {

using Data::Hub;
using Platform::Vector2;
using Platform::Vector3;

void JoystickUI::Awake() {
  Platform::GameObject& self = gameObject();
  self.TieSubscription(Hub::TapDown.Subscribe([this](const Vector2& p) { DoTapDown(p); }));
  self.TieSubscription(Hub::TapHeld.Subscribe([this](const Vector2& p) { DoTapHeld(p); }));
  self.TieSubscription(Hub::TapUp.Subscribe([this](const Vector2& p) { DoTapUp(p); }));
  // The rest positions are read before any tap can move the parts, since ResetJoystickPosition
  // restores exactly these.
  if (_root) _rootDefaultPos = _root->anchoredPosition();
  if (_handleRoot) _handleDefaultPos = _handleRoot->anchoredPosition();
  ToggleJoystick(false);
}

Vector2 JoystickUI::ScreenToLocalBounds(const Platform::RectTransform& rect, const Vector2& screenPos) const {
  // An overlay canvas is drawn straight in screen space, so the conversion must get no camera;
  // other canvas modes need the one that renders them.
  const Platform::Camera* camera = _rootCanvas && _rootCanvas->isScreenSpaceOverlay() ? nullptr : _camera;
  Vector2 local(0.f);
  Platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPos, camera, local);
  return local;
}

void JoystickUI::DoTapDown(const Vector2& pos) {
  ToggleJoystick(true);
  // The base moves before the handle is placed, because the handle's direction is measured from
  // _boundHandleTo, which may move along with the base.
  SetPositionToScreen(pos);
  RepositionHandleToDirection(pos);
}

void JoystickUI::DoTapHeld(const Vector2& pos) { RepositionHandleToDirection(pos); }

void JoystickUI::DoTapUp(const Vector2&) {
  ToggleJoystick(false);
  ResetJoystickPosition();
}

void JoystickUI::ToggleJoystick(bool active) {
  if (_rootGO) _rootGO->SetActive(active);
}

void JoystickUI::ResetJoystickPosition() {
  if (_root) _root->SetAnchoredPosition(_rootDefaultPos);
  if (_handleRoot) _handleRoot->SetAnchoredPosition(_handleDefaultPos);
}

void JoystickUI::SetPositionToScreen(const Vector2& pos) {
  if (!_root || !_boundToRect) return;
  Vector2 local = ScreenToLocalBounds(*_boundToRect, pos);
  _root->SetLocalPosition(Vector3(local, 0.f));
}

void JoystickUI::RepositionHandleToDirection(const Vector2& pos) {
  if (!_handleRoot || !_boundHandleTo) return;
  Vector2 local = ScreenToLocalBounds(*_boundHandleTo, pos);
  // Puts the handle under the finger first, as ClampHandle reads the direction back from its world
  // position.
  _handleRoot->SetLocalPosition(Vector3(local, 0.f));
  ClampHandle();
}

// Relies on the caller having checked both rectangles for null. The handle goes to the full radius
// however near the finger is: an offset of (3, 4) has length 5, direction (0.6, 0.8) and, at
// radius 100, ends at (60, 80) from the centre.
void JoystickUI::ClampHandle() {
  Vector3 world = _handleRoot->position() - _boundHandleTo->position();
  Vector2 offset(world.x, world.y);
  float length = glm::length(offset);
  // A finger exactly on the centre has no direction; zero avoids a division by zero and leaves the
  // handle in the middle.
  Vector2 direction = length > 0.f ? offset / length : Vector2(0.f);
  Vector2 centre = _handleRoot->rect().center();
  _handleRoot->SetLocalPosition(Vector3(centre + direction * _maxRadius, 0.f));
}

}  // namespace UI::JoystickInputs
