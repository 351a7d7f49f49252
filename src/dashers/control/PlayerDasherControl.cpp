/*
 * Remembers where a tap began, starts the dasher on that tap if it is standing, and steers it by
 * the held finger's offset from there.
 */
#include "dashers/control/PlayerDasherControl.h"

#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"

namespace PlayerControl {

using Data::Hub;

void PlayerDasherControl::Awake() {
  _dasher = GetComponent<Dashers::Dasher>();
  gameObject().TieSubscription(Hub::TapDown.Subscribe([this](const Platform::Vector2& p) { OnTapDown(p); }));
  gameObject().TieSubscription(Hub::TapHeld.Subscribe([this](const Platform::Vector2& p) { OnTapHeld(p); }));
}

void PlayerDasherControl::OnTapDown(const Platform::Vector2& tapPos) {
  // Stored even while disabled, so a control enabled in mid-drag measures from the true starting
  // point.
  _startTapPos = tapPos;
  if (enabled() && _dasher && !_dasher->IsMovementStarted()) _dasher->StartMovement();
}

void PlayerDasherControl::OnTapHeld(const Platform::Vector2& tapPos) {
  if (!enabled() || !_dasher) return;
  // Screen up becomes world forward: from (100, 100) to (130, 140) gives (30, 0, 40).
  Platform::Vector3 direction(tapPos.x - _startTapPos.x, 0.f, tapPos.y - _startTapPos.y);
  // An unmoved finger gives no direction, so the last one stands.
  if (glm::dot(direction, direction) == 0.f) return;
  _dasher->SetMovementDirection(direction);
}

}  // namespace PlayerControl
