/*
 * Stores skins in an owning vector and gives out raw pointers to them, by id or at random. Add
 * marks the id map as stale, and the next GetSkinById with a non-empty id rebuilds it.
 */
#include "looks/SkinsList.h"

#include "contracts/Skin.h"
#include "platform/core/Random.h"

namespace Skins::Data {

SkinsList::SkinsList() = default;
SkinsList::~SkinsList() = default;

const Skin* SkinsList::GetSkinById(const std::string& id) {
  if (id.empty()) return _defaultSkin;
  if (!_initialized) {
    _skinsDictionary.clear();
    for (const Skin* skin : _skinsList) _skinsDictionary[skin->Id()] = skin;
    _initialized = true;
  }
  auto it = _skinsDictionary.find(id);
  return it == _skinsDictionary.end() ? _defaultSkin : it->second;
}

const Skin* SkinsList::GetRandomSkin() const {
  if (_skinsList.empty()) return _defaultSkin;
  return _skinsList[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(_skinsList.size())))];
}

const Skin* SkinsList::Add(std::unique_ptr<Skin> skin) {
  _owned.push_back(std::move(skin));
  // The raw pointer stays valid when _owned grows, because only the unique_ptr moves and not the
  // skin it points to.
  _skinsList.push_back(_owned.back().get());
  _initialized = false;
  return _owned.back().get();
}

const Skin* SkinsList::SetDefault(std::unique_ptr<Skin> skin) {
  _owned.push_back(std::move(skin));
  _defaultSkin = _owned.back().get();
  return _defaultSkin;
}

}  // namespace Skins::Data
