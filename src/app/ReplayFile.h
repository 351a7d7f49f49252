#pragma once
// A replay file: what a run needs to be played again exactly. The format's
// version, the build's, the seed, the options that decide the game, the
// screen and the data files the run started from (the profile), then the
// input journal's stream and its check values, and a checksum of it all.
// Read from disk it is outside input: every length is bounded and a damaged
// or foreign file is refused with one line saying why.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/replay/InputJournal.h"

namespace App {

struct Replay {
  static constexpr std::uint16_t kFormatVersion = 1;
  static constexpr std::size_t kMaxFileBytes = 32u << 20;
  static constexpr std::size_t kMaxDataFileBytes = 1u << 20;
  static constexpr std::size_t kMaxDataFiles = 8;
  static constexpr std::size_t kMaxText = 256;  // a version or a file name

  struct DataFile {
    std::string name;  // relative to the data folder, '/' between parts
    std::vector<std::uint8_t> bytes;
  };

  std::string buildVersion;
  std::uint32_t seed = 0;
  bool headless = false;
  bool autoplay = false;
  std::uint32_t matches = 0;
  bool hasSeconds = false;
  float seconds = 0.f;
  int screenWidth = 0, screenHeight = 0;
  float dpi = 0.f;
  float safeArea[4] = {};
  std::vector<DataFile> dataFiles;
  std::uint32_t frames = 0;
  std::vector<std::uint8_t> stream;
  std::vector<Platform::StateCheck> checks;

  std::vector<std::uint8_t> Encode() const;
  // Fills `out` from the bytes; false with the reason ("damaged: ...") if not.
  // The build version is read, not judged: see Load.
  static bool Decode(const std::vector<std::uint8_t>& bytes, Replay& out, std::string& why);

  bool Save(const std::string& path, std::string& why) const;
  // Reads and decodes the file and refuses one of another build.
  static bool Load(const std::string& path, Replay& out, std::string& why);
};

}  // namespace App
