#pragma once
#include <vector>

#include "framework/update/ILateUpdatable.h"
#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Rect.h"
#include "ui/indicators/ArrowLayout.h"

namespace Dashers {
class Dasher;
}
namespace Platform {
class Camera;
class RectTransform;
}  // namespace Platform

namespace UI::Indicators {

class Indicator;
class ArrowIndicator;

// Hands a marker to every spawned dasher (the first free one in list order;
// none when all are busy) and pushes the player's mass and position into
// every marker once per frame between level generation and cleanup. After
// the frame's updates it moves the arrows that show off the HUD's rectangles
// and apart from each other, so none hides under the leaderboard or the
// pause button and their numbers stay readable.
class IndicatorSystem : public Platform::Behaviour, public UpdateSys::IUpdatable, public UpdateSys::ILateUpdatable {
 public:
  DASHERS_COMPONENT(IndicatorSystem, Platform::Behaviour)
  bool _screenSpaceIsOverlay = true;    // editor
  std::vector<Indicator*> _indicators;  // editor
  // HUD rectangles arrows keep out of, while they are shown.
  std::vector<const Platform::RectTransform*> _keepOut;  // editor
  float _arrowGap = 10.f;                                // layer units

  void OnSystemUpdate(float deltaTime) override;
  void OnSystemLateUpdate(float deltaTime) override;
  // Places the showing arrows now (done after every frame's updates).
  void ArrangeArrows();
  Dashers::Dasher* player() const { return _player; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Track(Dashers::Dasher* dasher);
  void SetRegistered(bool on);
  Dashers::Dasher* _player = nullptr;
  const Platform::Camera* _camera = nullptr;
  bool _registered = false;
  std::vector<ArrowSlot> _slots;
  std::vector<ArrowIndicator*> _slotArrows;
  std::vector<Platform::Rect> _blocked;
};

}  // namespace UI::Indicators
