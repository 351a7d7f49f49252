/*
 * Fills a freshly generated level with dashers and then starts the match. Hub signals collect the
 * spawn areas and raise a ready flag; a routine waits on that flag, then spawns the player, the
 * brainless dashers and the bots in that order. Each spawn takes a point from FreePoint() and goes
 * through Spawn(), which sets the dasher up before announcing it.
 */
#include "app/SandboxStart.h"

#include <string>

#include "content/DasherTemplates.h"
#include <algorithm>
#include <array>

#include "closed_space/Layers.h"
#include "dashers/Dasher.h"
#include "levels/LevelCenter.h"
#include "platform/physics/Physics.h"
#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/routines/Awaitables.h"
#include "profile/PlayerProfile.h"

namespace App {
namespace {
// Clearly distinct colours, the player's first.
const Platform::Color kColors[] = {
    {0.95f, 0.27f, 0.22f, 1.f}, {0.20f, 0.55f, 0.95f, 1.f}, {0.98f, 0.78f, 0.15f, 1.f}, {0.30f, 0.80f, 0.35f, 1.f},
    {0.70f, 0.35f, 0.90f, 1.f}, {1.00f, 0.55f, 0.10f, 1.f}, {0.15f, 0.80f, 0.80f, 1.f}, {0.95f, 0.40f, 0.70f, 1.f},
    {0.55f, 0.40f, 0.25f, 1.f}, {0.60f, 0.85f, 0.15f, 1.f}, {0.35f, 0.35f, 0.45f, 1.f}, {0.95f, 0.95f, 0.95f, 1.f},
};
}  // namespace

// AddTo ties each subscription to this object, as the handlers capture this.
void SandboxStart::Awake() {
  auto& go = gameObject();
  Data::Hub::Cleanup.Subscribe([this] { _spawnAreas.clear(); }).AddTo(go);
  Data::Hub::DasherSpawnBoundsAdded.Subscribe([this](const Platform::Bounds& b) { _spawnAreas.push_back(b); }).AddTo(go);
  Data::Hub::PostLevelGen.Subscribe([this] { _levelReady = true; }).AddTo(go);
}

// The skins are complete before the routine starts, because Spawn() hands out pointers into _skins
// and a later growth of the vector would leave them dangling.
void SandboxStart::Start() {
  for (std::size_t i = 0; i < std::size(kColors); ++i) {
    _skins.emplace_back("sandbox-" + std::to_string(i), kColors[i]);
  }
  StartRoutine(Begin());
}

// Draws random points until one is clear, at most 40 times. If all 40 are taken, the last one is
// returned anyway, so a crowded level cannot hang the spawn.
Platform::Vector3 SandboxStart::FreePoint() {
  std::array<Platform::Collider*, 8> hits{};
  Platform::Vector3 at{0.f};
  for (int attempt = 0; attempt < 40; ++attempt) {
    if (!_spawnAreas.empty()) {
      const Platform::Bounds& b = _spawnAreas[static_cast<std::size_t>(Platform::Random::Range(0, int(_spawnAreas.size())))];
      at = {Platform::Random::Range(b.min().x, b.max().x), 0.f, Platform::Random::Range(b.min().z, b.max().z)};
    } else {
      // Without spawn areas the point comes from a square around the level's centre, 3 units in
      // from the edge but at least 5 each way: a level size of 40 gives 17, a size of 10 gives 5
      // and not 2.
      const float half = std::max(5.f, Levels::LevelCenter::LevelSize() * 0.5f - 3.f);
      at = Levels::LevelCenter::Pos() + Platform::Vector3(Platform::Random::Range(-half, half), 0.f,
                                                           Platform::Random::Range(-half, half));
    }
    // Dashers spawned a moment ago in the same routine have to be in the query's world, or two
    // could land on one spot.
    Platform::Physics::SyncTransforms();
    if (Platform::Physics::OverlapSphereNonAlloc(at + Platform::Vector3(0.f, 1.f, 0.f), 2.5f, hits,
                                                 ClosedSpace::Layers::DasherSpawnTestMask) == 0)
      break;
  }
  return at;
}

// Id 0 marks the player and takes the profile's name. Returns null when the template is not found
// or the pool yields nothing, so callers must check.
Dashers::Dasher* SandboxStart::Spawn(const char* templateName, int id, const Platform::Vector3& at, int mass) {
  const Platform::Template* t = Platform::TemplateLibrary::Find(templateName);
  if (!t) return nullptr;
  const bool isPlayer = id == 0;
  auto* dasher = Pooling::PoolingExt::Pool<Dashers::Dasher>(t, at);
  if (!dasher) return nullptr;
  const std::string name = isPlayer ? Profile::PlayerProfile::Name() : "Bot " + std::to_string(id);
  // Ids beyond the twelve colours wrap around: id 13 gets the skin of id 1.
  dasher->Init(id, t, name, &_skins[static_cast<std::size_t>(id) % _skins.size()]);
  dasher->SetScoreValue(mass);
  dasher->CanConsumeDashers = dashersEatDashers;
  // Fired last, so listeners meet a dasher with its name, skin and mass already set.
  Data::Hub::DasherSpawned.Fire(dasher);
  return dasher;
}

Platform::Routine SandboxStart::Begin() {
  co_await Platform::WaitUntil{[this] { return _levelReady; }};
  using Names = Content::DasherTemplateNames;
  if (spawnPlayer) _player = Spawn(Names::PlayerDasher, 0, FreePoint(), playerStartMass);
  for (int i = 0; i < sandboxDashers; ++i) {
    const Platform::Vector3 at = FreePoint();
    Dashers::Dasher* bot = Spawn(Names::BrainlessDasher, i + 1, at, Platform::Random::Range(botMassMin, botMassMax));
    if (!bot) continue;
    // The angle becomes a unit direction on the ground plane: 0 points along +z, a quarter turn
    // along +x.
    const float a = Platform::Random::Range(0.f, 2.f * Platform::Mathf::PI);
    bot->ForceSetMoveDirection({std::sin(a), 0.f, std::cos(a)});
    bot->StartMovement();
    _bots.push_back(bot);
  }
  // Bots take control with the match start, like the player.
  for (int i = 0; i < sandboxBots; ++i) {
    // Bot ids follow on from the brainless dashers: with 3 of those, the first bot gets id 4.
    const Platform::Vector3 at = FreePoint();
    Dashers::Dasher* bot =
        Spawn(Names::BotDasher, sandboxDashers + i + 1, at, Platform::Random::Range(botMassMin, botMassMax));
    if (bot) _bots.push_back(bot);
  }
  Data::Hub::GameStarted.Fire();
}

}  // namespace App
