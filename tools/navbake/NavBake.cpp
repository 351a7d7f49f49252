// navbake <input.json> <output.navgraph>
//
// Bakes the navigation graph of one level with Recast for an agent of radius
// 1 (the dashers' body radius), covering the arena square and a margin
// beyond every edge. The output is the graph bytes the PathFinder loads
// (format in src/platform/nav/NavGraphData.h); the build runs this for every
// file in assets/levels/, so the bytes are never edited by hand.
//
// Input: a JSON object, either on its own or as the member "navigation" of
// a level file:
//
//   {
//     "arena": { "center": [0, 0, 0], "size": 100 },  // square, edge length
//     "margin": 5,                                       // optional, >= 4, default 5
//     "obstacles": [                                     // optional
//       { "shape": "box",      "position": [10, 0.5, 0],
//         "rotation": [0, 45, 0], "scale": [4, 1, 2] },
//       { "shape": "cylinder", "position": [-8, 1, 6], "scale": [3, 2, 3] }
//     ]
//   }
//
// Units are world units, y up (left-handed, as the game's world and Detour's
// data). A box is the unit cube centred on its position; a cylinder has
// diameter 1 and height 1 along its local y, centred on its position. Each
// is rotated by "rotation" (three Euler degrees applied z, x, then y, or a
// quaternion [x, y, z, w]; default none) and scaled along its local axes by
// "scale" (default [1, 1, 1]), so "scale" is the box's size and the
// cylinder's diameter, height, diameter. The ground is the plane at the
// arena centre's height; obstacles block the ground beneath them (and where
// they leave less than the agent's height) widened by the agent radius.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/nav/NavBaker.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: navbake <input.json> <output.navgraph>\n";
    return 2;
  }
  const std::filesystem::path input = argv[1], output = argv[2];
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << "navbake: cannot read " << input << "\n";
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  Platform::NavBakeInput level;
  std::string why;
  if (!Platform::NavBaker::ParseJson(text, level, why)) {
    std::cerr << "navbake: " << input << ": " << why << "\n";
    return 1;
  }
  std::vector<std::uint8_t> bytes;
  if (!Platform::NavBaker::Bake(level, Platform::NavBakeSettings{}, bytes, why)) {
    std::cerr << "navbake: " << input << ": " << why << "\n";
    return 1;
  }

  std::error_code ec;
  if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path(), ec);
  // Written beside the target, then moved over it, so a failed run never
  // leaves half a graph behind.
  const std::filesystem::path temp = output.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "navbake: cannot write " << temp << "\n";
      return 1;
    }
  }
  std::filesystem::rename(temp, output, ec);
  if (ec) {
    std::cerr << "navbake: cannot move " << temp << " to " << output << ": " << ec.message() << "\n";
    return 1;
  }
  std::cout << "navbake: " << output.filename().string() << " (" << level.obstacles.size() << " obstacles, "
            << bytes.size() << " bytes)\n";
  return 0;
}
