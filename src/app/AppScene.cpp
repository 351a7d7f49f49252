/*
 * Builds the game scene first, since the helpers' object is parented to the root it returns, then
 * adds the recorder always and the autopilot on request.
 */
#include "app/AppScene.h"

#include "app/Autopilot.h"
#include "app/MatchRecorder.h"
#include "content/GameScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace App {

AppScene BuildAppScene(Platform::Scene& scene, bool autopilot) {
  Platform::GameObject& root = Content::GameScene::Build(scene);
  Platform::GameObject& app = scene.CreateGameObject("App", &root.transform());
  AppScene parts;
  parts.recorder = &app.AddComponent<MatchRecorder>();
  if (autopilot) parts.autopilot = &app.AddComponent<Autopilot>();
  return parts;
}

}  // namespace App
