#pragma once
#include <vector>

#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"

namespace Dashers {
class Dasher;
}

namespace UI::Indicators {

class Indicator;

// Hands a marker to every spawned dasher (the first free one in list order;
// none when all are busy) and pushes the player's mass and position into
// every marker once per frame between level generation and cleanup.
class IndicatorSystem : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  bool _screenSpaceIsOverlay = true;    // editor
  std::vector<Indicator*> _indicators;  // editor

  void OnSystemUpdate(float deltaTime) override;
  Dashers::Dasher* player() const { return _player; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Track(Dashers::Dasher* dasher);
  void SetRegistered(bool on);
  Dashers::Dasher* _player = nullptr;
  bool _registered = false;
};

}  // namespace UI::Indicators
