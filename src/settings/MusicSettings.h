#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Audio::Music {

// A scene and its music track (a sound event, named).
struct MusicScene {
  std::string SceneId;
  std::string MusicTrack;
};

// The music catalogue (a data asset) for the audio player.
class MusicSettings {
 public:
  float TrackFadeoutTime = 1.f;
  std::vector<MusicScene> MusicSceneList;

  // Builds the lookup from the list: the first track of a scene id wins.
  void OnEnable();
  // The scene's track, or null when the scene is not listed.
  const std::string* GetAudioForCurrentScene(std::string_view sceneId) const;

 private:
  std::map<std::string, std::string, std::less<>> _lookup;
};

}  // namespace Audio::Music
