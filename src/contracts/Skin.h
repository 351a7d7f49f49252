/*
 * Holds one dasher colour under a string id, together with four template pointers that stay null
 * until SetTemplates fills them. Dasher::SetSkin reads the colour to tint the tower.
 */
#pragma once
#include <string>
#include <utility>

#include "platform/core/Math.h"

namespace Platform {
class Template;
}

namespace Skins::Data {

// A dasher's identity colour, with the templates that carry it.
struct Skin {
 public:
  Skin() = default;
  Skin(std::string id, const Platform::Color& color) : _id(std::move(id)), _color(color) {}

  // Gives the same string as Id().
  const std::string& name() const { return _id; }
  const std::string& Id() const { return _id; }
  const Platform::Color& Color() const { return _color; }
  const Platform::Template* LeaderTemplate() const { return _leaderTemplate; }
  const Platform::Template* HumanTemplate() const { return _humanTemplate; }
  const Platform::Template* KillHumanEffect() const { return _killHumanEffect; }
  const Platform::Template* ConsumeHumanEffect() const { return _consumeHumanEffect; }

  // Replaces all four pointers at once, so a template left out must be passed as null. The skin
  // only stores the addresses and never deletes them, so the templates have to outlive it.
  void SetTemplates(const Platform::Template* leader, const Platform::Template* human,
                    const Platform::Template* killEffect, const Platform::Template* consumeEffect) {
    _leaderTemplate = leader;
    _humanTemplate = human;
    _killHumanEffect = killEffect;
    _consumeHumanEffect = consumeEffect;
  }

 private:
  std::string _id;
  Platform::Color _color{1.f};
  const Platform::Template* _leaderTemplate = nullptr;
  const Platform::Template* _humanTemplate = nullptr;
  const Platform::Template* _killHumanEffect = nullptr;
  const Platform::Template* _consumeHumanEffect = nullptr;
};

}  // namespace Skins::Data
