#pragma once
#include <vector>

#include "looks/Skin.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Bounds.h"

namespace Dashers {
class Dasher;
}

namespace App {

// Stands in for the lobby and the matchmaker until they exist: once the level
// is there it spawns the player's dasher (unless told not to), optionally
// some brainless dashers that run straight and bounce and some bots with
// their brains, and starts the match.
class SandboxStart : public Platform::Behaviour {
 public:
  int sandboxDashers = 0;
  int sandboxBots = 0;
  bool spawnPlayer = true;
  int playerStartMass = 5;
  int botMassMin = 2, botMassMax = 12;
  // Off, dashers only eat food, so every dasher stays in play (benchmarks).
  bool dashersEatDashers = true;

  Dashers::Dasher* player() const { return _player; }
  // The brainless dashers, then the bots, in spawn order.
  const std::vector<Dashers::Dasher*>& bots() const { return _bots; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  Platform::Routine Begin();
  // A random point of a dasher spawn area where no dasher or obstacle stands.
  Platform::Vector3 FreePoint();
  Dashers::Dasher* Spawn(const char* templateName, int id, const Platform::Vector3& at, int mass);

  std::vector<Skins::Data::Skin> _skins;
  std::vector<Platform::Bounds> _spawnAreas;
  bool _levelReady = false;
  Dashers::Dasher* _player = nullptr;
  std::vector<Dashers::Dasher*> _bots;
};

}  // namespace App
