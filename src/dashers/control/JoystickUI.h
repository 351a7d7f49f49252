#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class Camera;
class Canvas;
class RectTransform;
}  // namespace Platform

namespace UI::JoystickInputs {

// Draws the floating joystick under the finger: the base where the finger
// went down, the handle at a fixed distance in the finger's direction.
class JoystickUI : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(JoystickUI, Platform::Behaviour)
  float _maxRadius = 100.f;
  Platform::RectTransform* _boundToRect = nullptr;
  Platform::Camera* _camera = nullptr;
  Platform::RectTransform* _root = nullptr;
  Platform::GameObject* _rootGO = nullptr;
  Platform::RectTransform* _boundHandleTo = nullptr;
  Platform::RectTransform* _handleRoot = nullptr;
  Platform::Canvas* _rootCanvas = nullptr;

  void DoTapDown(const Platform::Vector2& pos);
  void DoTapHeld(const Platform::Vector2& pos);
  void DoTapUp(const Platform::Vector2& pos);
  void ToggleJoystick(bool active);
  void ResetJoystickPosition();

 protected:
  void Awake() override;

 private:
  Platform::Vector2 ScreenToLocalBounds(const Platform::RectTransform& rect, const Platform::Vector2& screenPos) const;
  void SetPositionToScreen(const Platform::Vector2& pos);
  void RepositionHandleToDirection(const Platform::Vector2& pos);
  void ClampHandle();

  Platform::Vector2 _rootDefaultPos{0.f};
  Platform::Vector2 _handleDefaultPos{0.f};
};

}  // namespace UI::JoystickInputs
