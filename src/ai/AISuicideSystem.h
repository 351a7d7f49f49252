#pragma once
#include <vector>

#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "utility/RangedFloat.h"

namespace Dashers {
class Dasher;
}

namespace AI {

// Thins the field during a match: from a few seconds after the start, every
// few seconds the lightest bot is sent into the heaviest one (it is forced
// to chase it while the heavy one chases it back), until too few bots are left.
class AISuicideSystem : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(AISuicideSystem, Platform::Behaviour)
  using RangedFloat = EditorExtensions::Data::RangedFloat;

  // Template fields.
  RangedFloat _minMaxStartDelay{5.f, 8.f, 0.f, 180.f};
  RangedFloat _minMaxSuicideDelay{5.f, 8.f, 0.f, 180.f};
  int _minBotCountToSuicde = 3;

  const std::vector<Dashers::Dasher*>& Bots() const { return _bots; }
  bool IsRunning() const { return _running; }

  void OnSystemUpdate(float deltaTime) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void StartSystem();
  void StopSystem();
  void SendOneOff();

  std::vector<Dashers::Dasher*> _bots;  // spawn order
  float _suicideDelay = 0.f;
  float _lastSuicideTime = 0.f;
  bool _running = false;
};

}  // namespace AI
