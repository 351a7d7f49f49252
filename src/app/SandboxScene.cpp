/*
 * Puts the game scene together and hangs one extra object under its root for the sandbox's
 * components.
 */
#include "app/SandboxScene.h"

#include "app/Autopilot.h"
#include "app/SandboxStart.h"
#include "content/GameScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace App {

SandboxStart& BuildSandboxScene(Platform::Scene& scene, int sandboxDashers, bool autopilot) {
  Platform::GameObject& root = Content::GameScene::Build(scene);
  Platform::GameObject& app = scene.CreateGameObject("App", &root.transform());
  auto& sandbox = app.AddComponent<SandboxStart>();
  // Setting it after the component is added is early enough: Begin() reads it once the level is
  // ready.
  sandbox.sandboxDashers = sandboxDashers;
  if (autopilot) app.AddComponent<Autopilot>();
  return sandbox;
}

}  // namespace App
