#include "app/SandboxStart.h"

#include <string>

#include "content/DasherTemplates.h"
#include "dashers/Dasher.h"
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

void SandboxStart::Start() {
  for (std::size_t i = 0; i < std::size(kColors); ++i) {
    _skins.emplace_back("sandbox-" + std::to_string(i), kColors[i]);
  }
  StartRoutine(Begin());
}

Platform::Vector3 SandboxStart::FreePoint(float margin) const {
  const float half = arenaSize * 0.5f - margin;
  return {Platform::Random::Range(-half, half), 0.f, Platform::Random::Range(-half, half)};
}

Dashers::Dasher* SandboxStart::Spawn(bool isPlayer, int id, const Platform::Vector3& at, int mass) {
  const Platform::Template* t = Platform::TemplateLibrary::Find(isPlayer ? Content::DasherTemplateNames::PlayerDasher
                                                                         : Content::DasherTemplateNames::BotDasher);
  if (!t) return nullptr;
  auto* dasher = Pooling::PoolingExt::Pool<Dashers::Dasher>(t, at);
  if (!dasher) return nullptr;
  const std::string name = isPlayer ? Profile::PlayerProfile::Name() : "Bot " + std::to_string(id);
  dasher->Init(id, t, name, &_skins[static_cast<std::size_t>(id) % _skins.size()]);
  dasher->SetScoreValue(mass);
  Data::Hub::DasherSpawned.Fire(dasher);
  return dasher;
}

Platform::Routine SandboxStart::Begin() {
  co_await Platform::NextFrame{};  // the level is built in the first frame
  _player = Spawn(true, 0, {0.f, 0.f, 0.f}, playerStartMass);
  for (int i = 0; i < sandboxDashers; ++i) {
    Platform::Vector3 at = FreePoint(3.f);
    if (glm::length(at) < 8.f) at = glm::normalize(at + Platform::Vector3(0.01f, 0.f, 0.01f)) * 8.f;
    Dashers::Dasher* bot = Spawn(false, i + 1, at, Platform::Random::Range(botMassMin, botMassMax));
    if (!bot) continue;
    const float a = Platform::Random::Range(0.f, 2.f * Platform::Mathf::PI);
    bot->ForceSetMoveDirection({std::sin(a), 0.f, std::cos(a)});
    bot->StartMovement();
    _bots.push_back(bot);
  }
  Data::Hub::GameStarted.Fire();
}

}  // namespace App
