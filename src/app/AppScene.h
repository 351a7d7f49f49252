#pragma once

namespace Platform {
class Scene;
}

namespace App {

class Autopilot;
class LobbyStandIn;
class MatchRecorder;

// The app's helpers in the game scene, on one object under its root.
struct AppScene {
  LobbyStandIn* lobby = nullptr;
  MatchRecorder* recorder = nullptr;
  Autopilot* autopilot = nullptr;  // null unless asked for
};

// The game scene with the lobby stand-in, the match recorder and, when asked
// for, the autopilot.
AppScene BuildAppScene(Platform::Scene& scene, bool autopilot);

}  // namespace App
