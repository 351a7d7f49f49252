#pragma once

namespace Dashers {
class Dasher;
}
namespace Platform {
class GameObject;
}

namespace Content {

// Gives a bot's dasher its mind: the brain, its path requester and the ticker
// of its behaviour tree. The brain starts disabled; the dasher's control
// switches it on with the match.
void BuildBrain(Platform::GameObject& root, Dashers::Dasher& dasher);

}  // namespace Content
