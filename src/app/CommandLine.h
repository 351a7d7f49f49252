#pragma once
#include <optional>
#include <string>

namespace App {

// Everything the game binary can be told on its command line.
struct CommandLine {
  bool headless = false;
  std::optional<float> seconds;  // game time a match (a window: the run) may last
  int matches = 0;               // headless matches to play in a row (0: one)
  std::string report;            // CSV file with one row per match
  bool soak = false;             // a long headless run watched for leaks
  int soakEvery = 100;           // matches between the soak's samples
  std::optional<unsigned> seed;
  std::string dataDir;     // empty: the user's data directory
  std::string screenshot;  // PNG path
  float screenshotAt = 3.f;
  std::string trace;  // JSON-lines file of every Hub signal fired
  bool optionsPanel = false;
  bool autoplay = false;
  std::string player = "skilled";  // the autopilot's player model: skilled, novice or idle
  int level = 0;                   // play every match on this level number (0: the profile's own)
  int msaa = 0;                    // multisampling of the window (0: off, the software renderer's pace)
  std::string record;              // replay file this run writes
  std::string replay;              // replay file this run plays back

  // Parses argv. Returns an exit code when the program should stop at once
  // (--help, or a bad argument, after printing why).
  std::optional<int> Parse(int argc, char** argv);
};

}  // namespace App
