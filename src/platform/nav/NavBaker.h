#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

// What a level tells the baker: the square arena and the obstacles standing
// on it. A box is the unit cube centred on its position; a cylinder has
// diameter 1 and height 1, its axis along local y, centred on its position;
// both are rotated, then scaled by `scale` along their local axes.
struct NavObstacle {
  enum class Shape { Box, Cylinder };
  Shape shape = Shape::Box;
  Vector3 position{0.f};
  Quaternion rotation = Identity();
  Vector3 scale{1.f};
};

struct NavBakeInput {
  Vector3 arenaCenter{0.f};
  float arenaSize = 100.f;
  // Walkable ground beyond every arena edge; pursuers steer at mirrored
  // copies standing there.
  float margin = 5.f;
  std::vector<NavObstacle> obstacles;
};

struct NavBakeSettings {
  float agentRadius = 1.f;  // the dashers' body radius
  float agentHeight = 2.f;
  float agentClimb = 0.4f;
  float cellSize = 0.25f;
  float cellHeight = 0.1f;
};

class NavBaker {
 public:
  static constexpr float kMinMargin = 4.f;

  // Bakes the graph bytes (NavGraphData format). False with a reason when
  // the input is unusable or Recast fails.
  static bool Bake(const NavBakeInput& input, const NavBakeSettings& settings, std::vector<std::uint8_t>& out,
                   std::string& why);
  // Reads the JSON obstacle description (documented in tools/navbake/NavBake.cpp).
  static bool ParseJson(std::string_view text, NavBakeInput& out, std::string& why);
};

}  // namespace Platform
