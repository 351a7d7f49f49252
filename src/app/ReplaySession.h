#pragma once
// --record and --replay around a run: what a replay keeps of the run's start,
// the file written at its end, and a playback's verdict.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ReplayFile.h"
#include "platform/reactive/Subscription.h"

namespace App {

// What decides the game besides the input, as the run settled it.
struct RunShape {
  bool headless = false;
  bool autopilot = false;
  float matchLimit = 0.f;  // the autopilot's time limit of a match (0: none)
  std::uint32_t matches = 0;
};

class ReplaySession {
 public:
  ReplaySession() = default;
  ~ReplaySession();
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;
  // Recording: keeps the seed, the shape, the screen and the data files the
  // run starts from, and starts the journal (call after the engine is made,
  // before it boots).
  void StartRecording(const CommandLine& options, const RunShape& shape);
  // Writes the file with what was recorded so far; prints one line. False if it could not be written.
  bool WriteRecording(const std::string& path);
  bool recording() const { return _recording; }
  // The browser page: each match's end (won, lost or left) marks how far
  // the replay its download button offers reaches.
  void OfferMatchEnds();
  // The replay up to `frames` frames (whose input takes `bits` bits).
  std::vector<std::uint8_t> EncodeUpTo(std::uint32_t frames, std::size_t bits);

  // Playing: reads the file (one line on stderr and false when it is refused),
  // puts its data files into a fresh private folder and points the data path
  // there.
  bool Load(const std::string& path);
  const Replay& replay() const { return _replay; }
  RunShape shape() const;
  // Sets the recorded screen and starts the journal (after the engine is made).
  void StartPlayback();
  // The verdict line, and the exit code: 0 when every check value matched.
  int Finish(const std::string& path) const;

 private:
  Replay _replay;
  bool _recording = false;
  std::string _privateDir;  // playing: the data files' folder, removed at the end
  Platform::Subscription _matchEnds[3];
  std::uint32_t _endFrames = 0;
  std::size_t _endBits = 0;
};

}  // namespace App
