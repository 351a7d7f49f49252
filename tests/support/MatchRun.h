#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ai/BotsCountSettings.h"
#include "app/AppScene.h"
#include "platform/host/Engine.h"
#include "platform/render/RenderService.h"

namespace Dashers {
class Dasher;
}
namespace Matchmaking {
class Matchmaker;
}
namespace Spawners {
class DasherSpawner;
}

namespace UI::Screens {
class LobbyScreen;
}

namespace TestSupport {

// The whole game scene (with its screens and, when asked for, the autopilot)
// booted headless on the null renderer, with a seed, a data folder of its own
// and `bots` bots on every level. A second after the start Frames presses the
// lobby's Play; it stays in that first match: a result does not lead back to
// the lobby. The console log stays quiet while it lives.
class MatchRun {
 public:
  MatchRun(const std::string& dataDirectory, unsigned seed, int bots, bool autopilot);
  ~MatchRun();

  void Frames(int n, float dt = 1.f / 60.f);
  Platform::Engine& engine() { return _engine; }
  App::AppScene& app() { return _app; }
  Matchmaking::Matchmaker& matchmaker() const { return *_matchmaker; }
  Spawners::DasherSpawner& spawner() const { return *_spawner; }
  // The bots' dashers in the order they were generated (those that found a
  // spawn point), and the player's.
  std::vector<Dashers::Dasher*> Bots() const;
  Dashers::Dasher* Player() const;
  // Loads the level (the first frame) if that has not happened, then sets
  // the player's mass and rolls each bot's from botMin to botMax (exclusive).
  void SetMasses(int player, int botMin, int botMax);

 private:
  int _prepared;  // the data folder is set before the engine is made
  Platform::Engine _engine;
  std::unique_ptr<Platform::RenderService> _render;
  AI::BotsCountSettings _botsCount;
  App::AppScene _app;
  Matchmaking::Matchmaker* _matchmaker = nullptr;
  Spawners::DasherSpawner* _spawner = nullptr;
  UI::Screens::LobbyScreen* _lobby = nullptr;
  int _lobbyFrames = 0;
  bool _started = false;
};

}  // namespace TestSupport
