/*
 * Builds the components that steer a bot and chooses the behaviour tree file they use. BotTrees
 * stores the current file name; BuildBrain looks up the parsed asset for it in a cache and
 * instantiates a separate tree for each bot. Changing the file affects only bots built afterwards.
 */
#include "content/BotBrain.h"

#include <map>
#include <memory>

#include "ai/AIControlledDasher.h"
#include "ai/TreeTicker.h"
#include "ai/nodes/BotTasks.h"
#include "dashers/Dasher.h"
#include "platform/app/AssetLocator.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/core/GameObject.h"
#include "platform/host/Engine.h"
#include "platform/nav/Seeker.h"

namespace Content {

namespace {

// A local static is created on first use, so the name can be reached from any other static
// initialiser.
std::string& TreeFile() {
  static std::string file = BotTrees::DefaultFile;
  return file;
}

// Each file is read and checked once; every bot instantiates its own tree.
std::shared_ptr<const Platform::BT::TreeAsset> Asset(const std::string& file) {
  // The registry first, so that it outlives the trees parsed against it.
  const Platform::BT::TaskRegistry& registry = AI::Nodes::BotTaskRegistry();
  static std::map<std::string, std::shared_ptr<const Platform::BT::TreeAsset>> assets;
  auto it = assets.find(file);
  if (it != assets.end()) return it->second;
  // A leading slash marks an absolute path, which is used as it is; other names are resolved as
  // assets. The empty test guards front().
  const std::string path = !file.empty() && file.front() == '/' ? file : Platform::AssetLocator::Resolve(file);
  auto asset = Platform::BT::TreeAsset::LoadFile(path, registry);
  // The result is cached even when it is null, so a refused file is not loaded and logged again
  // for each bot.
  assets.emplace(file, asset);
  return asset;
}

// The reset restores only the file name; parsed assets stay cached.
const bool kResetRegistered = Platform::Engine::RegisterReset([] { TreeFile() = BotTrees::DefaultFile; });

}  // namespace

void BotTrees::Use(const std::string& file) { TreeFile() = file; }
const std::string& BotTrees::Current() { return TreeFile(); }

void BuildBrain(Platform::GameObject& root, Dashers::Dasher& dasher) {
  (void)kResetRegistered;
  auto& seeker = root.AddComponent<Platform::Seeker>();
  auto& ticker = root.AddComponent<AI::TreeTicker>();
  ticker.SetEnabled(false);
  auto& brain = root.AddComponent<AI::AIControlledDasher>();
  brain._dasher = &dasher;
  brain._seeker = &seeker;
  brain._treeTicker = &ticker;
  if (auto asset = Asset(TreeFile())) {
    brain._behaviour = asset->Instantiate(&root);
    // The ticker gets a plain pointer to the tree held by the brain, so it must not tick after the
    // brain lets go of it.
    ticker._behavior = brain._behaviour.get();
  }
  brain.SetEnabled(false);
  dasher._ai = &brain;
}

}  // namespace Content
