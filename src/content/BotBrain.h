#pragma once
#include <string>

namespace Dashers {
class Dasher;
}
namespace Platform {
class GameObject;
}

namespace Content {

// The tree file bots are built with, below the assets folder. A file that is
// refused (logged once) gives bots that stand idle.
class BotTrees {
 public:
  static constexpr const char* DefaultFile = "ai/bot_tree.json";
  // Bots built from now on (until the engine resets) use this file.
  static void Use(const std::string& file);
  static const std::string& Current();
};

// Gives a bot's dasher its mind: the brain, its path requester and the ticker
// of its behaviour tree. The brain starts disabled; the dasher's control
// switches it on with the match, and the brain its ticker.
void BuildBrain(Platform::GameObject& root, Dashers::Dasher& dasher);

}  // namespace Content
