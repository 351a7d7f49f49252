#pragma once
#include <string>

#include "content/DasherAssets.h"

namespace Platform {
class GameObject;
class Template;
}  // namespace Platform

namespace Content {

// The templates of the dashers and of the wrap-around arena. Names as the
// levels and spawners refer to them.
struct DasherTemplateNames {
  static constexpr const char* PlayerDasher = "PlayerDasher";
  static constexpr const char* BotDasher = "BotDasher";
  // A bot's dasher without a brain: it runs where it is pointed (sandbox, benchmarks).
  static constexpr const char* BrainlessDasher = "BrainlessDasher";
  static constexpr const char* Tile = "Tile";
  static constexpr const char* LeaderFake = "LeaderFake";
  static constexpr const char* DasherFake = "DasherFake";
  static constexpr const char* TowerTrail = "TowerTrail";
  static constexpr const char* Bullet = "Bullet";
  static constexpr const char* BulletFake = "BulletFake";
  static constexpr const char* Joystick = "Joystick";
  static constexpr const char* TapPanel = "TapPanel";
  static constexpr const char* ArenaWrap = "ArenaWrap";
  static constexpr const char* BounceBox = "BounceObstacleBox";
  static constexpr const char* BounceCylinder = "BounceObstacleCylinder";
};

class DasherTemplates {
 public:
  // Registers every template above with the tuning read from the asset file.
  static void Register(const std::string& assetPath = "assets/dashers/dasher.json");
  static void Register(const DasherAssets& assets);
  static const DasherAssets& Assets();

  // The zones, fake zones and teleporters of a square arena with the given
  // edge length centred on the root; the ArenaWrap template builds a 40-unit one.
  static void BuildArenaWrap(Platform::GameObject& root, float size);
};

// One call registers everything this module provides.
void RegisterDasherTemplates(const std::string& assetPath = "assets/dashers/dasher.json");

}  // namespace Content
