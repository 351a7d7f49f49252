#pragma once

namespace Platform {
class Scene;
}

namespace App {

class Autopilot;
class MatchRecorder;

// The app's helpers in the game scene, on one object under its root.
struct AppScene {
  MatchRecorder* recorder = nullptr;
  Autopilot* autopilot = nullptr;  // null unless asked for
};

// The game scene with the match recorder and, when asked for, the autopilot
// (which plays through the scene's own screens).
AppScene BuildAppScene(Platform::Scene& scene, bool autopilot);

}  // namespace App
