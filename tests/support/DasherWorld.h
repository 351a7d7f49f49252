#pragma once
#include <string>

#include "contracts/Skin.h"
#include "platform/core/Math.h"
#include "support/EngineFixture.h"

namespace Dashers {
class Dasher;
}
namespace Platform {
class GameObject;
}

namespace TestSupport {

// A booted engine with the dasher and arena templates registered, a generic
// pooler in the scene and the game's collision matrix.
class DasherWorld : public EngineFixture {
 protected:
  DasherWorld();
  // The dasher asset of the source tree, found from the working folder up.
  static std::string AssetPath();

  // A dasher from the player's or a bot's template at pos, with its tower
  // built to `mass` tiles when settle is set (paced steps run to the end).
  Dashers::Dasher& Spawn(bool player, const Platform::Vector3& pos, int mass, bool settle = true);
  // The zones and teleporters of a square arena centred on the origin.
  Platform::GameObject& Arena(float size);
  // Runs frames until no tower has pending paced steps (at most 10 s).
  void SettleTowers();

  Skins::Data::Skin skin;
  int nextId = 1;
};

}  // namespace TestSupport
