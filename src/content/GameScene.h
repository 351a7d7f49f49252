#pragma once

namespace Platform {
class GameObject;
class Scene;
}  // namespace Platform

namespace Content {

// The game scene, assembled in start-up order (BuildScene in the .cpp): the
// settings before everything that reads them, the poolers before anything
// pooled, then the camera and curved world, sounds, analytics, input, the
// level, the match (dasher spawner, matchmaker, level progress) and last the
// screens (lobby, overlay, results, pause, splash).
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
