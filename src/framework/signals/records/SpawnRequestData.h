/*
 * A plain record describing one spawn. Its raw pointers own nothing, so the template, skin and
 * preset must stay alive for as long as they are read.
 */
#pragma once
#include <string>

namespace Platform {
class Template;
}
namespace Skins::Data {
struct Skin;
}
namespace Levels {
class IntRandomizationPreset;
}

namespace Data::Gameplay {

struct SpawnRequestData {
  int Id = 0;
  const Platform::Template* Template = nullptr;  // dasher template
  std::string Name;
  const ::Skins::Data::Skin* Skin = nullptr;
  float SpawnDelay = 0.f;
  const ::Levels::IntRandomizationPreset* MassRndPreset = nullptr;  // none when null
  int ExtraScoreSize = 0;
  int OverrideScore = 0;
};

}  // namespace Data::Gameplay
