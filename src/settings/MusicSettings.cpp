/*
 * Answers track lookups from a map that OnEnable must fill first; later edits of MusicSceneList
 * stay unseen until it runs again.
 */
#include "settings/MusicSettings.h"

namespace Audio::Music {

void MusicSettings::OnEnable() {
  _lookup.clear();
  for (const auto& scene : MusicSceneList) _lookup.emplace(scene.SceneId, scene.MusicTrack);  // keeps the first
}

const std::string* MusicSettings::GetAudioForCurrentScene(std::string_view sceneId) const {
  auto it = _lookup.find(sceneId);
  // Points into the map, so the next OnEnable leaves it dangling.
  return it == _lookup.end() ? nullptr : &it->second;
}

}  // namespace Audio::Music
