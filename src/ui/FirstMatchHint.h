#pragma once
#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace UI {

// Tells a new player how to steer: in the first match a profile ever starts,
// "Drag to move" with a finger sliding to and fro shows until the player
// first drags (or the match ends). It never shows again: the profile's count
// of started matches says whether one was started before.
class FirstMatchHint : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(FirstMatchHint, Platform::Behaviour)
  Platform::GameObject* _root = nullptr;       // editor
  Platform::RectTransform* _finger = nullptr;  // editor: slides about its place
  float _sweep = 170.f;                        // layer units either side
  float _period = 1.6f;                        // seconds, there and back
  float _dragDistance = 20.f;                  // screen pixels a held finger moves to count as a drag

  bool showing() const;
  void OnSystemUpdate(float deltaTime) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void Show();
  void Hide();
  void OnHeld(const Platform::Vector2& position);

  bool _eligible = false;
  bool _pressed = false;
  bool _registered = false;
  Platform::Vector2 _pressedAt{0.f};
  Platform::Vector2 _fingerHome{0.f};
  float _shownFor = 0.f;
};

}  // namespace UI
