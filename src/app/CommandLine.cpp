/*
 * Binds each option to the CommandLine field it fills, so a single parse writes the struct in
 * place and options left out keep the defaults set in the header. The value checks hang on the
 * options themselves, so a bad number ends the parse before the game starts. Parse hands back
 * nothing to go on, or the exit code to stop with.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>

namespace App {
namespace {
// CLI11's own range checks answer with the float type's whole range.
CLI::Validator AtLeast(bool zeroAllowed) {
  // CLI11 reads an empty string from this function as a pass and any other text as the reason for
  // refusing the value.
  return CLI::Validator(
      [zeroAllowed](std::string& input) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(input.c_str(), &end);
        // strtod accepts a leading number and words such as "inf", so all three tests are needed:
        // "5s" stops at the s, empty text never moves `end`, and "inf" is not finite.
        const bool number = end != input.c_str() && *end == '\0' && std::isfinite(v);
        if (number && (v > 0.0 || (zeroAllowed && v == 0.0))) return {};
        return zeroAllowed ? "must not be negative" : "must be positive";
      },
      zeroAllowed ? "NONNEGATIVE" : "POSITIVE");
}
}  // namespace

std::optional<int> CommandLine::Parse(int argc, char** argv) {
  CLI::App app{
      "Dashers: steer your runner, eat food and smaller dashers to grow your tower, and be the last one standing.\n"
      "The arena wraps around at its edges. With a mouse, hold the left button and drag to steer; on a touch\n"
      "screen, drag a finger. Escape goes back. Without a display the game runs headless with the autopilot."};
  app.add_flag("--headless", headless,
               "Run without a window, at a fixed 60 frames per game second, and print a summary");
  // Stays unset unless given, which lets GameSession::Run pick 300 or 30 for a headless run and
  // leave a window without a time limit.
  app.add_option("--seconds", seconds,
                 "Headless: a match still running after this many seconds of game time is left (default 30, or 300 "
                 "with --matches); in a window: stop after this long")
      ->check(AtLeast(false));
  app.add_option("--matches", matches,
                 "Play this many matches in a row headless with the autopilot, then print a table")
      ->check(CLI::Range(1, 100000));
  app.add_option(
      "--report", report,
      "Write one CSV row per match to this file: match,level,result,reward,seconds,final_mass,position,kills; "
      "a chart of win rate, mean reward and mean length per level goes beside it (the same name ending in .png)");
  app.add_flag("--soak", soak,
               "Play 1000 matches headless (or --matches N) and print the live objects, pools and resident memory "
               "every 100 matches (or --soak-every K); exit 1 unless they stay flat from that match to the last");
  app.add_option("--soak-every", soakEvery, "Matches between the soak's samples (default 100)")
      ->check(CLI::Range(1, 100000));
  app.add_option("--seed", seed, "Seed of the game's random generator (same seed, same match)");
  app.add_option("--data-dir", dataDir,
                 "Where the profile and settings live (default: $XDG_DATA_HOME/dashers or ~/.local/share/dashers)");
  app.add_option("--screenshot", screenshot, "Save a PNG picture of the window to this file");
  app.add_option("--screenshot-at", screenshotAt, "Game time in seconds at which --screenshot is taken")
      ->check(AtLeast(true));
  app.add_option("--trace", trace, "Write every game event (signal) fired to this file, one JSON line each");
  app.add_flag("--options-panel", optionsPanel, "Enable the tuning options panel (toggle it with F1)");
  app.add_flag("--autoplay", autoplay, "Let the autopilot steer the player's dasher");
  app.add_option("--msaa", msaa,
                 "Multisampling of the window: 0 (off, the default: software renderers keep 60 fps), 2, 4 or 8")
      ->check(CLI::IsMember({0, 2, 4, 8}));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help arrives here as an exception too; exit() prints the help or the error and gives the
    // matching code, 0 for help.
    return app.exit(e);
  }
  // The range check refuses 0, so 0 can only mean --matches was not given: --soak alone plays
  // 1000, --soak --matches 200 keeps 200. This waits for the parse to end because the options may
  // come in either order.
  if (soak && matches == 0) matches = 1000;
  return std::nullopt;
}

}  // namespace App
