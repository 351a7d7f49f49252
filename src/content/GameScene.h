#pragma once

namespace Platform {
class GameObject;
class Scene;
}  // namespace Platform

namespace Content {

// The game scene, assembled in start-up order: settings first among the
// readers, the poolers, the collision layers, the camera rig and the curved
// world, the input surface, the level, then the match (dasher spawner,
// matchmaker, level progress). Until the screens exist, the app stands in for
// the lobby.
class GameScene {
 public:
  // Registers every template the scene and its levels use (once per process
  // is enough; registering again replaces the recipes).
  static void RegisterTemplates();
  // Builds the scene's objects under one root and returns it.
  static Platform::GameObject& Build(Platform::Scene& scene);
};

}  // namespace Content
