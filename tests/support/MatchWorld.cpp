/*
 * Sets up a match by hand, without the game scene, and plays the level loader's part by firing the
 * hub signals itself. The constructor fills in settings, a level and a wired object with spawner,
 * matchmaker and progress handler. A test then typically calls SetBotsCount, LoadLevel, and
 * Teardown before the next level. The lookups all read the spawner's list of dashers, so they find
 * nothing until a level has spawned some.
 */
#include "support/MatchWorld.h"

#include "closed_space/Layers.h"
#include "content/DasherTemplates.h"
#include "dashers/Dasher.h"
#include "dashers/tower/Leader.h"
#include "framework/signals/Hub.h"
#include "levels/IntRandomizationPreset.h"
#include "levels/Masks.h"
#include "match/LevelProgressHandler.h"
#include "match/Matchmaker.h"
#include "platform/core/GameObject.h"
#include "platform/core/TemplateLibrary.h"
#include "settings/GameSettings.h"
#include "settings/Settings.h"
#include "settings/SettingsConst.h"
#include "spawners/DasherSpawner.h"

namespace TestSupport {

using RuntimeSettings::SettingsTypes::LocalSettingsData;
using RuntimeSettings::SettingsTypes::SettingType;

MatchWorld::MatchWorld()
    : names({"Ada", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal", "Ivy", "Jo", "Kit", "Lu"}, "TestNames") {
  // Copies the game's layer mask into the place where the level code looks for it.
  MaskUtil::Masks::DasherSpawnTestMask = ClosedSpace::Layers::DasherSpawnTestMask;
  settings = std::make_shared<RuntimeSettings::RemoteAdapter::GameSettings>();
  LocalSettingsData reward;
  reward.Id = RuntimeConsts::SettingsConst::LevelSoftCurrencyReward;
  reward.SettingType = SettingType::Int;
  reward.IntValue = 50;
  reward.UseRemoteSettings = false;
  settings->_localProperties = {reward};
  // The local reward is pushed as a default before the settings become the global ones, so readers
  // never find them without it.
  settings->PushLocalDefaults();
  RuntimeSettings::Settings::SetGameSettings(settings);

  level.SetId("match-test");
  // The level owns the preset; defaultPreset is only a view of it and lives as long as the level.
  // Both limits are 3, which leaves no spread in the mass.
  defaultPreset = level.AddPreset(std::make_unique<Levels::IntRandomizationPreset>("default", 3, 3));
  level.SetDefaultOpponentPreset(defaultPreset);

  auto& go = Make("Match");
  // Kept inactive while the components are added and their pointers filled in, so that nothing run
  // on activation meets a half-wired object.
  go.SetActive(false);
  spawner = &go.AddComponent<Spawners::DasherSpawner>();
  matchmaker = &go.AddComponent<Matchmaking::Matchmaker>();
  matchmaker->_playerNames = &names;
  matchmaker->_botsCountSettings = &botsCount;
  matchmaker->_playerTemplate = Platform::TemplateLibrary::Find(Content::DasherTemplateNames::PlayerDasher);
  matchmaker->_opponentTemplate = Platform::TemplateLibrary::Find(Content::DasherTemplateNames::BotDasher);
  progress = &go.AddComponent<Matchmaking::LevelProgressHandler>();
  progress->_matchmaker = matchmaker;
  progress->_scMultiplierToPlayerSize = Platform::AnimationCurve::Constant(0.f, 1.f, 0.5f);
  go.SetActive(true);
}

MatchWorld::~MatchWorld() = default;

// The spawn area goes out before the generate signal, so it is known by the time dashers need a
// place. It reaches from -20 to 20 in x and z. Pass false when the test fires its own areas.
void MatchWorld::LoadLevel(bool announceDefaultArea) {
  if (announceDefaultArea)
    Data::Hub::DasherSpawnBoundsAdded.Fire(
        Platform::Bounds(Platform::Vector3(0.f), Platform::Vector3(40.f, 1.f, 40.f)));
  Data::Hub::GenerateLevel.Fire(&level);
  Data::Hub::PostLevelGen.Fire();
}

void MatchWorld::Teardown() { Data::Hub::Cleanup.Fire(); }

const std::vector<Dashers::Dasher*>& MatchWorld::Spawned() const { return spawner->SpawnedDashers(); }

Dashers::Dasher* MatchWorld::Player() const {
  for (Dashers::Dasher* d : Spawned())
    if (d->IsControlledByPlayer()) return d;
  return nullptr;
}

// The matchmaker holds a pointer to botsCount, so changing the lists here is enough. Both cycles
// get the same single entry, which makes the count independent of the cycle in use.
void MatchWorld::SetBotsCount(int count) {
  botsCount._startCycle = {count};
  botsCount._infiniteCycle = {count};
}

// A null dasher, a missing leader part or a missing crown object all count as not wearing one.
bool MatchWorld::WearsCrown(const Dashers::Dasher* dasher) {
  return dasher && dasher->Leader() && dasher->Leader()->_crown && dasher->Leader()->_crown->activeSelf();
}

std::vector<Dashers::Dasher*> MatchWorld::Bots() const {
  std::vector<Dashers::Dasher*> out;
  for (Dashers::Dasher* d : Spawned())
    if (!d->IsControlledByPlayer()) out.push_back(d);
  return out;
}

}  // namespace TestSupport
