#pragma once
namespace ClosedSpace {

// Collision layers of the arena's moving parts, and the masks the queries
// use. The level's collision-mask holder copies its masks from here.
struct Layers {
  static constexpr int Default = 0;
  static constexpr int DasherBody = 8;    // a dasher's solid capsule (rigid body)
  static constexpr int DasherSensor = 9;  // a dasher's eating trigger
  static constexpr int Food = 10;         // consumable food
  static constexpr int DasherFake = 11;   // mirrored copies of dashers, consumable
  static constexpr int RealZone = 12;     // zone triggers of the wrap-around arena
  static constexpr int Teleporter = 13;   // edge triggers that move objects across
  static constexpr int Obstacle = 14;     // solid level obstacles
  static constexpr int Batch = 15;        // a tower's zone-tracking trigger
  static constexpr int Bullet = 16;       // battle shots
  static constexpr int FoodFake = 17;     // mirrored copies of food: shown and found by queries, never eaten

  // What the query masks of the game hold (a bit per layer).
  static constexpr int DasherOnly = (1 << DasherBody) | (1 << DasherFake);
  static constexpr int Consumable = (1 << Food) | (1 << FoodFake) | (1 << DasherBody) | (1 << DasherFake);
  static constexpr int RealZones = 1 << RealZone;
  static constexpr int DasherSpawnTestMask = (1 << DasherBody) | (1 << Obstacle);
  static constexpr int Obstacles = 1 << Obstacle;
  static constexpr int Teleporters = 1 << Teleporter;

  // Sets the collision matrix: bodies pass through each other and stop at
  // obstacles; sensors see food, bodies and dasher copies; zones see real
  // objects and tower batches; teleporters see what can be teleported.
  static void ApplyCollisionMatrix();
};

}  // namespace ClosedSpace
