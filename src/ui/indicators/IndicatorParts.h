#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class Camera;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Platform

namespace UI::Indicators {

// The label of a marker: a dasher's name and mass, placed on its figure.
class StateIndicator : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(StateIndicator, Platform::Behaviour)
  Platform::Text* _nameText = nullptr;                // editor
  Platform::Text* _scoreText = nullptr;               // editor
  Platform::RectTransform* _rectTransform = nullptr;  // editor
  Platform::RectTransform* _parentRect = nullptr;     // editor
  Platform::GameObject* _sceneObject = nullptr;       // editor

  void Init(const Platform::Camera* camera, bool screenSpaceIsOverlay);
  void Toggle(bool active);
  void SetColor(const Platform::Color& color);
  void SetName(const std::string& name);
  void UpdateState(const Platform::Vector2& screenPoint, int score);

 private:
  const Platform::Camera* _camera = nullptr;
  bool _screenSpaceIsOverlay = true;
};

// The arrow of a marker: at the screen's edge, pointing from the player
// towards a dasher that is off screen or too far, with its mass.
class ArrowIndicator : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(ArrowIndicator, Platform::Behaviour)
  Platform::Text* _scoreText = nullptr;       // editor
  Platform::RectTransform* _arrow = nullptr;  // editor
  Platform::Image* _arrowImage = nullptr;     // editor
  float _minDistanceToCenter = 200.f;
  Platform::RectTransform* _rectTransform = nullptr;  // editor
  Platform::RectTransform* _parentRect = nullptr;     // editor
  Platform::GameObject* _sceneObject = nullptr;       // editor
  // The player's position in the parent's coordinates; the arrow points away from it.
  Platform::Vector2 Center{0.f};

  void Init(const Platform::Camera* camera, bool screenSpaceIsOverlay);
  void Toggle(bool active);
  void SetColor(const Platform::Color& color);
  void UpdateState(const Platform::Vector2& screenPoint, int score);
  const Platform::Vector2& localPoint() const { return _localPoint; }

 private:
  const Platform::Camera* _camera = nullptr;
  bool _screenSpaceIsOverlay = true;
  Platform::Vector2 _localPoint{0.f};
};

// Where a screen point falls in a rectangle's local space (through the
// camera unless the layer is an overlay); the origin when it cannot be found.
Platform::Vector2 ScreenToRect(const Platform::RectTransform& rect, const Platform::Vector2& screenPoint,
                               const Platform::Camera* camera, bool screenSpaceIsOverlay);

}  // namespace UI::Indicators
