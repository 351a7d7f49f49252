#pragma once
#include <vector>

#include "app/autopilot/DuelTactics.h"
#include "app/autopilot/Finger.h"
#include "app/autopilot/NovicePlayer.h"
#include "app/autopilot/PlayerModel.h"
#include "app/autopilot/ScreenTapper.h"
#include "app/autopilot/Sight.h"
#include "app/autopilot/SkilledPlayer.h"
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
// (`sight`) and the closing duel (`duel`). How it plays is its `model`: the
// skilled player (`skilled`), a novice (`novice`), or nobody at the controls.
class Autopilot : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(Autopilot, Platform::Behaviour)
  ScreenTapper screens;
  Finger finger;
  Sight sight;
  DuelTactics duel;
  SkilledPlayer skilled;
  NovicePlayer novice;
  PlayerModel model = PlayerModel::Skilled;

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
  bool _inMatch = false;
  float _matchStart = 0.f;
  Dashers::Dasher* _player = nullptr;
  std::vector<Dashers::Dasher*> _bots;
  Platform::Vector3 _steering{0.f, 0.f, 1.f};
  float _wander = 0.f;
  bool _duel = false;
  std::uint32_t _matchCount = 0;
};

}  // namespace App
