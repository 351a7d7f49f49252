#pragma once

namespace Platform {
class GameObject;
class Scene;
}  // namespace Platform

namespace Content {

// The game scene, assembled in start-up order: settings first among the
// readers, the poolers, the collision layers, the camera rig and the curved
// world, the input surface, then the level. The match components (lobby,
// matchmaker, bots, screens) join in BuildMatch when they exist; until then
// the app's sandbox stands in for them.
class GameScene {
 public:
  // Registers every template the scene and its levels use and loads the data
  // assets into the scene's recipe (once per process is enough; registering
  // again replaces the recipes and their data, so no scene built before may
  // still be alive).
  static void RegisterTemplates();
  // Builds the scene's objects under one root and returns it. Before
  // RegisterTemplates it throws std::out_of_range naming the scene template.
  static Platform::GameObject& Build(Platform::Scene& scene);
};

}  // namespace Content
