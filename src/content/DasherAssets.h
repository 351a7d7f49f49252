#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Content {

// The tunable numbers of the dasher templates, read from a JSON asset. A
// missing or damaged file, or a bad value, keeps the built-in default and
// logs why.
struct DasherAssets {
  // dasher
  int initialMass = 1;
  int massLimit = 128;
  float massRecievedFromOpponents = 0.5f;
  float maxSpeed = 9.f;
  std::vector<std::pair<float, float>> massToSpeed{{0.f, 0.f}, {1.f, 1.f}};
  float pushAwayFadeSpeed = 5.f;
  float minDirInterpolationSpeed = 12.f;
  float maxDirInterpolationSpeed = 15.f;
  int maxDasherPursuers = 2;
  float towerMaxCollapseTime = 3.f;
  float bodyRadius = 0.6f;
  float sensorRadius = 0.9f;
  // tower
  float tileHeight = 0.2f;
  float tileSize = 1.2f;
  int tilesLimit = 128;
  float tilePlaceDuration = 0.3f;
  float maxAnimTime = 0.5f;
  float elevation = 2.5f;
  float upTime = 0.1f;
  float downTime = 0.1f;
  float maxTileIncreaseDeltaTime = 0.04f;
  // bend
  float magnitudeFadingToBottom = 0.15f;
  float tilesMoveTime = 0.3f;
  float updateDelay = 0.2f;
  // trail
  float trailTime = 0.6f;
  float trailStartWidth = 0.9f;
  float trailEndWidth = 0.f;
  // arena
  float zoneMargin = 3.f;
  float zoneHeight = 12.f;
  float teleporterDepth = 2.f;
  float teleportExitMargin = 0.5f;
  // obstacle
  float obstaclePushAwayForce = 5.f;
  // gun and bullet
  int shootCost = 1;
  float shootDelay = 1.f;
  float shootingRange = 10.f;
  float shootingAngle = 140.f;
  float bulletFlyingTime = 0.5f;
  int bulletDamage = 1;
  float bulletRadius = 0.22f;      // what it hits with
  float bulletLookRadius = 0.22f;  // what is drawn: big enough to see coming on a phone
  // joystick
  float joystickMaxRadius = 100.f;
  float joystickBaseSize = 260.f;
  float joystickHandleSize = 120.f;

  static DasherAssets Load(const std::string& path);
  static DasherAssets Parse(const std::string& text, const std::string& source);
};

}  // namespace Content
