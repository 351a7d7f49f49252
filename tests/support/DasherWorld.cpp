/*
 * Builds the scene that dasher tests run in and spawns dashers into it. The constructor registers
 * the templates, adds the pooler and applies the collision matrix; Spawn needs the first two,
 * since it looks a template up by name and takes the dasher from the pool. Spawn then sets the
 * score value and by default steps the engine until the towers have caught up.
 */
#include "support/DasherWorld.h"

#include <filesystem>
#include <vector>

#include "closed_space/Layers.h"
#include "content/DasherTemplates.h"
#include "dashers/Dasher.h"
#include "dashers/tower/TiledTower.h"
#include "framework/pooling/GenericPooler.h"
#include "framework/pooling/PoolingExt.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Transform.h"

namespace TestSupport {

std::string DasherWorld::AssetPath() {
  std::filesystem::path dir = std::filesystem::current_path();
  // Looks in the working folder and up to five parents; when none has the asset, the plain
  // relative path is returned.
  for (int up = 0; up < 6; ++up, dir = dir.parent_path()) {
    std::filesystem::path candidate = dir / "assets" / "dashers" / "dasher.json";
    if (std::filesystem::exists(candidate)) return candidate.string();
  }
  return "assets/dashers/dasher.json";
}

DasherWorld::DasherWorld() {
  Content::DasherTemplates::Register(AssetPath());
  Make("Pooler").AddComponent<Pooling::GenericPooler>();
  ClosedSpace::Layers::ApplyCollisionMatrix();
  skin = Skins::Data::Skin("test", Platform::Color(0.9f, 0.3f, 0.25f, 1.f));
}

Dashers::Dasher& DasherWorld::Spawn(bool player, const Platform::Vector3& pos, int mass, bool settle) {
  const Platform::Template* t = Platform::TemplateLibrary::Find(player ? Content::DasherTemplateNames::PlayerDasher
                                                                       : Content::DasherTemplateNames::BotDasher);
  auto* dasher = Pooling::PoolingExt::Pool<Dashers::Dasher>(t, pos);
  dasher->Init(nextId, t, "Dasher " + std::to_string(nextId), &skin);
  // Ids start at 1 and are not reused within a fixture, so the second spawn is "Dasher 2".
  ++nextId;
  dasher->SetScoreValue(mass);
  if (settle) SettleTowers();
  return *dasher;
}

Platform::GameObject& DasherWorld::Arena(float size) {
  Platform::GameObject& root = Make("Arena");
  Content::DasherTemplates::BuildArenaWrap(root, size);
  return root;
}

// Waits for the towers of the whole scene, not just the newest. After 600 frames it gives up
// without reporting a failure.
void DasherWorld::SettleTowers() {
  std::vector<Dashers::Tower::TiledTower*> towers;
  for (int frame = 0; frame < 600; ++frame) {
    towers.clear();
    scene().FindObjectsOfType(towers);
    bool pending = false;
    for (auto* t : towers) pending = pending || t->PendingSteps() != 0;
    if (!pending) break;
    Frames(1);
  }
  Frames(2);
}

}  // namespace TestSupport
