#pragma once
#include <vector>

#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "utility/RangedFloat.h"

namespace Dashers {
class Dasher;
}

namespace AI {

// Thins the field during a match: from a few seconds after the start, every
// few seconds the lightest bot is sent into the heaviest one (it is forced
// to chase it while the heavy one chases it back), until too few bots are left.
// Early on the one sent off may think better of it when it sees the jaws
// close. Late in a match the control reaches further, so that every match
// comes to its duel: it pairs the last two bots as well, the one it sends off
// runs all the way, into the player whenever the player can eat it, and one
// sent off twice without moving in between (wedged) is taken out.
class AISuicideSystem : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(AISuicideSystem, Platform::Behaviour)
  using RangedFloat = EditorExtensions::Data::RangedFloat;

  // Template fields.
  RangedFloat _minMaxStartDelay{5.f, 8.f, 0.f, 180.f};
  RangedFloat _minMaxSuicideDelay{5.f, 8.f, 0.f, 180.f};
  int _minBotCountToSuicde = 3;
  // Seconds from the start after which the control reaches further (below 0: never).
  float _reachFurtherAfter = 90.f;

  const std::vector<Dashers::Dasher*>& Bots() const { return _bots; }
  bool IsRunning() const { return _running; }
  // Whether the running match is old enough for the control to reach further.
  bool ReachesFurther() const;

  void OnSystemUpdate(float deltaTime) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void StartSystem();
  void StopSystem();
  void SendOneOff();

  std::vector<Dashers::Dasher*> _bots;  // spawn order
  Dashers::Dasher* _player = nullptr;
  Dashers::Dasher* _lastSent = nullptr;  // the last bot sent off, and from where
  Platform::Vector3 _lastSentFrom{0.f};
  float _suicideDelay = 0.f;
  float _lastSuicideTime = 0.f;
  float _startTime = 0.f;
  bool _running = false;
};

}  // namespace AI
