/*
 * Registers the game's templates and assembles the game scene from one of them. RegisterTemplates
 * loads the data and stores a recipe that holds it; Build instantiates that recipe, which runs
 * BuildScene on the new root. The Build functions below it add child objects and fill the
 * components' public fields with tuning numbers and raw pointers, either to components of the same
 * scene or into GameData. Components must therefore stay at their address once added, and the data
 * must outlive the scene. The order of the calls in BuildScene decides what exists and wakes
 * first.
 */
#include "content/GameScene.h"

#include <memory>

#include "ai/AISuicideSystem.h"
#include "ai/GraphLoader.h"
#include "analytics/AnalyticsTracker.h"
#include "analytics/AppEventsSender.h"
#include "camera/CurvedWorldSetup.h"
#include "camera/PlayerCameraFollow.h"
#include "closed_space/Layers.h"
#include "content/AudioAssets.h"
#include "content/CurveKeys.h"
#include "content/DasherTemplates.h"
#include "content/EffectTemplates.h"
#include "content/GameData.h"
#include "content/MatchAssets.h"
#include "content/PresentationAssets.h"
#include "content/PrewarmList.h"
#include "content/ScreenTemplates.h"
#include "food/Food.h"
#include "framework/pooling/AutoPooler.h"
#include "framework/pooling/GenericPooler.h"
#include "framework/pooling/PoolingGameLogic.h"
#include "framework/pooling/PoolingPreWarmer.h"
#include "framework/update/UpdateSystem.h"
#include "levels/CollisionSystem.h"
#include "levels/LevelList.h"
#include "levels/LevelSpawner.h"
#include "looks/BackgroundSpawner.h"
#include "looks/SkinSystem.h"
#include "looks/SkinsList.h"
#include "looks/ThemeList.h"
#include "looks/ThemeManager.h"
#include "match/BattleController.h"
#include "match/DuelClock.h"
#include "match/LevelProgressHandler.h"
#include "match/Matchmaker.h"
#include "match/PlayerNames.h"
#include "platform/app/AssetLocator.h"
#include "platform/bend/WorldBendController.h"
#include "platform/camera/CameraTransposer.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/tween/Tweens.h"
#include "presentation/GameSounds.h"
#include "settings/DebugPanelDefaults.h"
#include "settings/DebugPanelInitializer.h"
#include "settings/GameSettings.h"
#include "settings/SettingsManager.h"
#include "spawners/CellSpawner.h"
#include "spawners/DasherSpawner.h"
#include "spawners/FoodSpawner.h"

namespace Content {
namespace {
using Platform::GameObject;

// The key that ties RegisterTemplates to Build: both look the recipe up under it.
constexpr const char* kSceneTemplate = "GameScene";

GameObject& SceneChild(GameObject& parent, const char* name) {
  return parent.scene().CreateGameObject(name, &parent.transform());
}

void BuildSettings(GameObject& root) {
  // First among the readers of settings: it must be awake before them.
  auto& manager = SceneChild(root, "SettingsManager").AddComponent<RuntimeSettings::SettingsManager>();
  // Filled from the file before it is handed over; after the move below, `settings` is empty and
  // must not be used.
  auto settings = std::make_shared<RuntimeSettings::RemoteAdapter::GameSettings>();
  settings->LoadLocalProperties(Platform::AssetLocator::Resolve("settings/GameSettings.json"));
  manager.GameSettings = std::move(settings);
  auto& panel = SceneChild(root, "DebugPanel").AddComponent<RuntimeSettings::DebugPanelInitializer>();
  panel._defaultOptions =
      std::make_shared<const RuntimeSettings::DebugPanelDefaults>(RuntimeSettings::DebugPanelDefaults::LoadFromFile(
          Platform::AssetLocator::Resolve("settings/DebugPanelDefaults.json")));
}

// Room sized for a crowded match, so play never grows these registries: each
// tile a tower gains runs two tweens, and moving tiles update every frame.
constexpr std::size_t kTweensAliveAtOnce = 1024;
constexpr std::size_t kFrameUpdatables = 2048;
constexpr std::size_t kOtherUpdatables = 512;

void ReserveRegistries() {
  Platform::Tweens::Reserve(kTweensAliveAtOnce);
  UpdateSys::UpdateSystem::Reserve(kFrameUpdatables, kOtherUpdatables);
}

void BuildPooling(GameObject& root) {
  GameObject& pools = SceneChild(root, "Pools");
  pools.AddComponent<Pooling::GenericPooler>();
  // Unknown templates are dropped from this list, so it has to be read after the templates are
  // registered. That holds here because this code runs inside the recipe that RegisterTemplates
  // stores last.
  pools.AddComponent<Pooling::PoolingPreWarmer>().SetCookObjects(
      LoadPrewarmList(Platform::AssetLocator::Resolve("prewarm.json")));
  SceneChild(pools, "AutoPools").AddComponent<Pooling::AutoPooler>();
  pools.AddComponent<Pooling::PoolingGameLogic>();
}

// `look` is a temporary of the call in BuildScene and is gone when this returns: take values from
// it, not pointers or references.
void BuildCameraAndWorld(GameObject& root, const PresentationAssets& look) {
  GameObject& cameraObject = SceneChild(root, "Main Camera");
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<Platform::Camera>();
  camera.SetFieldOfView(look.fieldOfView);
  camera.SetClipPlanes(0.3f, 400.f);
  // Pitch and follow offset belong together. The default offset (0, 16, -12) looks down at its
  // target at atan(16 / 12), about 53 degrees, next to a pitch of 52; changing one alone moves the
  // target away from the middle of the view.
  cameraObject.transform().SetRotation(Platform::Euler(look.pitchDegrees, 0.f, 0.f));
  auto& transposer = cameraObject.AddComponent<Platform::CameraTransposer>();
  // The same value goes to the follow component below as its lobby distance, so the camera starts
  // out where the lobby wants it.
  transposer.followOffset = look.distanceInLobby;
  transposer.damping = {0.15f, 0.25f, 0.15f};
  auto& vcam = cameraObject.AddComponent<Platform::VirtualCamera>();

  GameObject& world = SceneChild(root, "CurvedWorld");
  auto& bend = world.AddComponent<Platform::WorldBendController>();
  bend.strength = look.bendStrength;
  world.AddComponent<Presentation::CurvedWorldSetup>()._worldController = &bend;

  auto& follow = world.AddComponent<Presentation::PlayerCameraFollow>();
  follow._vcam = &vcam;
  follow._vcamTransporter = &transposer;
  follow._distanceInLobby = look.distanceInLobby;
  follow._normalYToTargetsMass = look.heightByTowerSize;
  follow._normalZToTargetsMass = look.depthByTowerSize;
}

void BuildSounds(GameObject& root) {
  LoadAudioAssets(Platform::AssetLocator::Resolve("audio.json"),
                  SceneChild(root, "Sounds").AddComponent<Presentation::GameSounds>());
}

void BuildAnalytics(GameObject& root) {
  GameObject& analytics = SceneChild(root, "Analytics");
  auto& sender = analytics.AddComponent<Analytics::Integration::AppEventsSender>();
  // The tracker takes a list of senders. The one given here sits on the same object, so the two go
  // away together.
  analytics.AddComponent<Analytics::AnalyticsTracker>()._analytics = {&sender};
}

void BuildInput(GameObject& root) {
  auto& scene = root.scene();
  // Get throws on an unknown name, so a scene without its input controls is not built silently.
  // The HUD canvas of the screens sorts between these two.
  scene.Instantiate(Platform::TemplateLibrary::Get(DasherTemplateNames::TapPanel), &root.transform());
  scene.Instantiate(Platform::TemplateLibrary::Get(DasherTemplateNames::Joystick), &root.transform());
}

void BuildLevel(GameObject& root, const GameData& data, const MatchAssets& tuning) {
  // The masks come from the same Layers that set the collision matrix at the top of BuildScene, so
  // a change to a layer reaches both.
  auto& collisions = SceneChild(root, "CollisionSystem").AddComponent<MaskUtil::CollisionSystem>();
  collisions.DasherOnly = ClosedSpace::Layers::DasherOnly;
  collisions.Consumable = ClosedSpace::Layers::Consumable;
  collisions.RealZones = ClosedSpace::Layers::RealZones;
  collisions.DasherSpawnTestMask = ClosedSpace::Layers::DasherSpawnTestMask;
  collisions.Obstacles = ClosedSpace::Layers::Obstacles;
  collisions.Teleporters = ClosedSpace::Layers::Teleporters;

  // The lists handed out here and below stay the property of GameData, which the recipe keeps
  // alive; the components just point at them.
  SceneChild(root, "SkinSystem").AddComponent<Skins::SkinSystem>()._skins = data.skins.get();
  SceneChild(root, "ThemeManager").AddComponent<Themes::ThemeManager>()._themeList = data.themes.get();
  auto& background = SceneChild(root, "Background").AddComponent<Themes::Background::BackgroundSpawner>();
  background._themeList = data.themes.get();
  background._pivot = &root.transform();
  GameObject& food = SceneChild(root, "Food");
  auto& cells = food.AddComponent<Spawners::CellSpawner>();
  cells._cellSize = 2.5f;
  cells._fitToLevel = true;
  food.AddComponent<Spawners::FoodSpawner>()._cellSpawner = &cells;
  SceneChild(root, "Navigation").AddComponent<AI::GraphLoader>();
  SceneChild(root, "BotPopulation").AddComponent<AI::AISuicideSystem>()._reachFurtherAfter =
      tuning.populationReachesFurtherAfter;

  // The level gets a root of its own, so what is built under it stays apart from the spawner's
  // object.
  GameObject& levelRoot = SceneChild(root, "Level");
  auto& spawner = SceneChild(root, "LevelSpawner").AddComponent<Levels::LevelSpawner>();
  spawner._root = &levelRoot.transform();
  spawner._levelList = data.levels.get();
  spawner._themeList = data.themes.get();
}

// The spawner answers the matchmaker's requests, and the matchmaker sees a
// removal before the progress handler may end the match on it.
void BuildMatch(GameObject& root, const GameData& data, const MatchAssets& tuning) {
  GameObject& match = SceneChild(root, "Match");
  auto& spawner = SceneChild(match, "DasherSpawner").AddComponent<Spawners::DasherSpawner>();
  spawner._botsAISettings = data.botsAI.get();
  spawner._overlapPreventionDistance = tuning.spawnClearance;
  spawner._maxSpawnAttempts = tuning.spawnAttempts;
  // The matchmaker below gets the same player template. Replacing it means changing both lines.
  spawner._playerTemplate = Platform::TemplateLibrary::Find(DasherTemplateNames::PlayerDasher);
  spawner._playerClearance = tuning.playerSpawnClearance;
  auto& matchmaker = SceneChild(match, "Matchmaker").AddComponent<Matchmaking::Matchmaker>();
  matchmaker._startBiggerCount = tuning.startBiggerCount;
  matchmaker._playerNames = data.botNames.get();
  matchmaker._botsCountSettings = data.botsCount.get();
  matchmaker._playerTemplate = Platform::TemplateLibrary::Find(DasherTemplateNames::PlayerDasher);
  matchmaker._opponentTemplate = Platform::TemplateLibrary::Find(DasherTemplateNames::BotDasher);
  auto& progress = SceneChild(match, "LevelProgress").AddComponent<Matchmaking::LevelProgressHandler>();
  progress._matchmaker = &matchmaker;
  // The (mass, multiplier) keys become a curve. Between the built-in keys (0, 1) and (1, 1) it is
  // flat at 1, so the reward is not scaled there.
  progress._scMultiplierToPlayerSize = StraightSegments(tuning.softCurrencyMultiplierToPlayerSize);
  progress._startProtection = tuning.startProtection;
  progress._botsNoticeAfter = tuning.botsNoticeAfter;
}

// Objects wake in the order they are created, so moving a call in here changes which components
// are ready when others start.
void BuildScene(GameObject& root, const GameData& data) {
  ClosedSpace::Layers::ApplyCollisionMatrix();
  Platform::RenderSettings::SetSkybox(Platform::Material::CreateSky());
  BuildSettings(root);
  // Has to come before the pools, the level and the match, whose objects would otherwise make the
  // registries grow.
  ReserveRegistries();
  BuildPooling(root);
  BuildCameraAndWorld(root, PresentationAssets::Load(Platform::AssetLocator::Resolve("presentation/camera.json")));
  BuildSounds(root);
  BuildAnalytics(root);
  BuildInput(root);
  // Read anew for each scene that is built, unlike GameData, which is loaded once per
  // registration. It is a local, so the parts take its numbers and must not keep a pointer to it.
  const MatchAssets tuning = MatchAssets::Load(Platform::AssetLocator::Resolve("match/match.json"));
  BuildLevel(root, data, tuning);
  // Before the level progress: a removed bot has left the battle's list by
  // the time the progress asks for the duel.
  auto& battle = SceneChild(root, "Battle").AddComponent<Battle::BattleController>();
  BuildMatch(root, data, tuning);
  // Built before the screens because the battle, win and fail screens are given its address.
  auto& clock = SceneChild(root, "DuelClock").AddComponent<Battle::DuelClock>();
  clock._battle = &battle;
  clock._timeLimit = tuning.duelTimeLimit;
  BuildScreens(root, data.themes.get(), &clock);
}

}  // namespace

void GameScene::RegisterTemplates() {
  RegisterEffectTemplates();
  RegisterDasherTemplates(Platform::AssetLocator::Resolve("dashers/dasher.json"));
  // The scene's recipe owns the data assets it is built from, so no scene can
  // be built without them; they live as long as the recipe.
  std::shared_ptr<const GameData> data = LoadGameData();
  // Captured by value on purpose: the copy of the shared pointer keeps alive what the scene's raw
  // pointers refer to. A capture by reference would dangle as soon as this function returns.
  Platform::TemplateLibrary::Register(kSceneTemplate, [data](GameObject& root) { BuildScene(root, *data); });
}

GameObject& GameScene::Build(Platform::Scene& scene) {
  return scene.Instantiate(Platform::TemplateLibrary::Get(kSceneTemplate));
}

}  // namespace Content
