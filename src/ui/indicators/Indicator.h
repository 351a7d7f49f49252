#pragma once
#include "framework/update/IFixedUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class Camera;
class RectTransform;
class Transform;
class WorldBendController;
}  // namespace Platform
namespace Dashers {
class Dasher;
namespace Tower {
class Leader;
}
}  // namespace Dashers

namespace UI::Indicators {

class StateIndicator;
class ArrowIndicator;

// One screen marker: follows one dasher with a label while its figure is on
// screen and near enough, else with an arrow at the screen's edge. The
// player's own dasher always has the label.
class Indicator : public Platform::Behaviour, public UpdateSys::IFixedUpdatable {
 public:
  DASHERS_COMPONENT(Indicator, Platform::Behaviour)
  float _visibleDistanceToCamera = 45.f;
  // How far above the figure's feet the label's foot sits (world units): a
  // figure is one unit tall, so name and mass stay clear of its head.
  float _labelLift = 1.2f;
  StateIndicator* _state = nullptr;                   // editor
  ArrowIndicator* _arrow = nullptr;                   // editor
  Platform::RectTransform* _rectTransform = nullptr;  // editor
  bool IsFree = true;
  Platform::Vector3 PlayerPosition{0.f};
  int PlayerMass = 0;

  void Init(const Platform::Camera* camera, bool screenSpaceIsOverlay, const Platform::WorldBendController* bend);
  void StartTracking(Dashers::Dasher* dasher);
  void StopTracking();
  void UpdateState();
  Dashers::Dasher* target() const { return _targetDasher; }
  // Whether the label (not the arrow) shows, as of the last update.
  bool showsLabel() const { return _showsLabel; }

  void OnSystemFixedUpdate(float deltaTime) override;

  // The label test on its own: D - 0.4 * player mass within the limit.
  static bool NearEnough(float distanceToCamera, int playerMass, float visibleDistance);
  // Strictly inside a rectangle of that size centred on the origin.
  static bool StrictlyInside(const Platform::Vector2& local, const Platform::Vector2& size);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  Platform::Vector2 ScreenPoint(const Platform::Vector3& world, float* distance) const;

  Dashers::Dasher* _targetDasher = nullptr;
  Dashers::Tower::Leader* _targetLeader = nullptr;
  const Platform::Camera* _camera = nullptr;
  bool _screenSpaceIsOverlay = true;
  const Platform::WorldBendController* _worldBendController = nullptr;
  bool _registered = false;
  bool _showsLabel = false;
};

}  // namespace UI::Indicators
