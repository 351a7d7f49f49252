/*
 * Reads a JSON file into the sound settings, checking each value by itself so that one bad entry
 * does not discard the others. The volumes and the fade time overwrite defaults, while the music
 * entries are appended to the scene list.
 */
#include "content/AudioAssets.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "presentation/GameSounds.h"

namespace Content {
namespace {
using nlohmann::json;

void Warn(const std::string& path, const std::string& what) {
  Platform::Log::Warning("AudioAssets:: " + path + ": " + what);
}

// A missing key is silent; a bad value is logged and leaves the output as it was.
void ReadVolume(const json& j, const char* key, float& out, const std::string& path) {
  if (!j.contains(key)) return;
  const json& v = j[key];
  // The type test must come first, since get<double> throws on a value such as a string.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0 || v.get<double>() > 1.0) {
    Warn(path, std::string("\"") + key + "\" must be a number from 0 to 1; default kept");
    return;
  }
  out = v.get<float>();
}

}  // namespace

void LoadAudioAssets(const std::string& path, Presentation::GameSounds& sounds) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Platform::Log::Warning("AudioAssets:: Cannot read " + path + "; using defaults");
    return;
  }
  // With exceptions turned off, a syntax error yields a discarded value, which the next test
  // catches.
  const json j = json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Platform::Log::Warning("AudioAssets:: " + path + " is not a JSON object; using defaults");
    return;
  }
  ReadVolume(j, "effectsVolume", sounds._effectsVolume, path);
  ReadVolume(j, "musicVolume", sounds._musicVolume, path);
  if (j.contains("TrackFadeoutTime")) {
    const json& f = j["TrackFadeoutTime"];
    if (f.is_number() && std::isfinite(f.get<double>()) && f.get<double>() >= 0.0 && f.get<double>() <= 30.0)
      sounds._musicSettings.TrackFadeoutTime = f.get<float>();
    else
      Warn(path, "\"TrackFadeoutTime\" must be seconds from 0 to 30; default kept");
  }
  if (j.contains("MusicSceneList")) {
    const json& list = j["MusicSceneList"];
    // Returning here loses nothing else, because the list is the last thing read.
    if (!list.is_array()) {
      Warn(path, "\"MusicSceneList\" must be a list; no music");
      return;
    }
    for (const json& entry : list) {
      if (!entry.is_object() || !entry.contains("SceneId") || !entry["SceneId"].is_string() ||
          !entry.contains("MusicTrack") || !entry["MusicTrack"].is_string()) {
        Warn(path, "a \"MusicSceneList\" entry needs the strings \"SceneId\" and \"MusicTrack\"; entry skipped");
        continue;
      }
      // Entries keep the order of the file, and a SceneId that appears twice is added twice.
      sounds._musicSettings.MusicSceneList.push_back(
          {entry["SceneId"].get<std::string>(), entry["MusicTrack"].get<std::string>()});
    }
  }
}

}  // namespace Content
