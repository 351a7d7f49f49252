#pragma once

namespace Platform {
class Scene;
}

namespace App {

class SandboxStart;

// The game scene with the sandbox start standing in for the lobby and the
// matchmaker, and the autopilot when asked for. The start's object holds the
// app's own helpers.
SandboxStart& BuildSandboxScene(Platform::Scene& scene, int sandboxDashers, bool autopilot);

}  // namespace App
