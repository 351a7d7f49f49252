/*
 * Deals skins at random from a pool held in static members, so every caller shares one pool. Awake
 * fills it from the assigned list, GetSkin takes out what it hands over, and the DasherRemoved
 * signal puts a dasher's skin back. Cleanup only clears a flag; the pool itself is rebuilt by the
 * next GetSkin.
 */
#include "looks/SkinSystem.h"

#include "contracts/Skin.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "looks/SkinsList.h"
#include "platform/core/Random.h"
#include "platform/host/Engine.h"
#include "utility/SceneExt.h"

namespace Skins {

const bool SkinSystem::_resetRegistered = Platform::Engine::RegisterReset(&SkinSystem::Reset);

void SkinSystem::Reset() {
  _skinsList = nullptr;
  _availableSkins.clear();
  _initialized = false;
}

void SkinSystem::Awake() {
  if (!_skins) {
    Utility::SceneExt::ComponentNotAssigned(*this);
    return;
  }
  _skinsList = _skins;
  // Released skins come back even when they were handed out twice (more
  // dashers than skins): room for every skin and a crowded arena's repeats.
  _availableSkins.reserve(_skinsList->AllSkins().size() + 64);
  for (const Data::Skin* skin : _skinsList->AllSkins()) _availableSkins.push_back(skin);
  gameObject().TieSubscription(::Data::Hub::DasherRemoved.Subscribe(
      [](Dashers::Dasher* dasher) { OnSkinReleased(dasher ? dasher->Skin : nullptr); }));
  gameObject().TieSubscription(::Data::Hub::Cleanup.Subscribe([] { _initialized = false; }));
}

const std::vector<const Data::Skin*>& SkinSystem::AllSkins() {
  static const std::vector<const Data::Skin*> kNone;
  return _skinsList ? _skinsList->AllSkins() : kNone;
}

const Data::Skin* SkinSystem::GetSkin() {
  if (!_skinsList) return nullptr;
  if (!_initialized) {
    // The refill starts from empty, so skins released between Cleanup and this call do not end up
    // in the pool twice.
    _availableSkins.clear();
    for (const Data::Skin* skin : _skinsList->AllSkins()) _availableSkins.push_back(skin);
    _initialized = true;
  }
  // With more dashers than skins the pool runs dry, and repeats are drawn from the full list. Past
  // this test the index range holds at least one entry.
  if (_availableSkins.empty()) return _skinsList->GetRandomSkin();
  const int index = Platform::Random::Range(0, static_cast<int>(_availableSkins.size()));
  const Data::Skin* skin = _availableSkins[static_cast<std::size_t>(index)];
  _availableSkins.erase(_availableSkins.begin() + index);
  return skin;
}

void SkinSystem::OnSkinReleased(const Data::Skin* skin) {
  if (skin) _availableSkins.push_back(skin);
}

}  // namespace Skins
