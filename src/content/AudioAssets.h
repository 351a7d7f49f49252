#pragma once
#include <string>

namespace Presentation {
class GameSounds;
}

namespace Content {

// Fills the game's sounds from assets/audio.json (music catalogue, volumes).
// A missing or damaged file, or a bad value, is logged with the file's name and
// leaves the defaults.
void LoadAudioAssets(const std::string& path, Presentation::GameSounds& sounds);

}  // namespace Content
