#pragma once
#include <vector>

#include "app/autopilot/DuelTactics.h"
#include "app/autopilot/Finger.h"
#include "app/autopilot/ScreenTapper.h"
#include "app/autopilot/Sight.h"
#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Dashers {
class Dasher;
}

namespace App {

// Plays the game the way a player would, with injected pointer input only,
// so the game sees exactly what a finger would give it. Its parts: the
// screens' buttons (`screens`), the steering finger (`finger`), what it sees
// (`sight`) and the closing duel (`duel`). Between them it decides the way to
// run: towards the nearest food it can eat, away from bigger dashers close
// by, after the nearest bot it can eat when food no longer helps (at the mass
// limit) or none is in sight, and in a slow sweep when nothing is.
class Autopilot : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(Autopilot, Platform::Behaviour)
  ScreenTapper screens;
  Finger finger;
  Sight sight;
  DuelTactics duel;

  void OnSystemUpdate(float deltaTime) override;
  void SetPlayer(Dashers::Dasher* player) { _player = player; }
  Dashers::Dasher* player() const { return _player; }
  const Platform::Vector3& steering() const { return _steering; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Platform::Vector3 ChooseDirection();

  bool _inMatch = false;
  float _matchStart = 0.f;
  Dashers::Dasher* _player = nullptr;
  std::vector<Dashers::Dasher*> _bots;
  Platform::Vector3 _steering{0.f, 0.f, 1.f};
  float _wander = 0.f;
  bool _duel = false;
};

}  // namespace App
