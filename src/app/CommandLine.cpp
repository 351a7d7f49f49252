/*
 * Turns argv into the fields of CommandLine and rejects bad values before the game starts. Each
 * option is bound to a field, so an option that is not given leaves that field's default in place.
 * Validators check single values during parsing; rules that span several options run right after
 * it, inside the same try block, so both kinds of error are printed and turned into an exit code
 * in one place. A last step fills in the match count that a soak run implies.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>

namespace App {
namespace {
// CLI11's own range checks answer with the float type's whole range.
CLI::Validator AtLeast(bool zeroAllowed) {
  // CLI11 takes an empty string from a validator as acceptance and any other text as the reason
  // for refusal.
  return CLI::Validator(
      [zeroAllowed](std::string& input) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(input.c_str(), &end);
        // The whole text must be used up, so "5s" and an empty value fail. strtod also reads "inf"
        // and "nan", and turns "1e999" into infinity; isfinite refuses those.
        const bool number = end != input.c_str() && *end == '\0' && std::isfinite(v);
        if (!number) return "is not a number";
        if (v > 0.0 || (zeroAllowed && v == 0.0)) return {};
        return zeroAllowed ? "must not be negative" : "must be positive";
      },
      zeroAllowed ? "NONNEGATIVE" : "POSITIVE");
}

// CLI11 would say only "Could not convert" for a seed out of the unsigned range.
CLI::Validator SeedRange() {
  return CLI::Validator(
      [](std::string& input) -> std::string {
        // Only digits pass, so signs and spaces are refused. The limit of ten characters also
        // keeps stoull from overflowing and throwing; 4294967296 still fits in ten, which is why
        // the value is compared as well.
        const bool digits =
            !input.empty() && input.size() <= 10 && input.find_first_not_of("0123456789") == std::string::npos;
        if (digits && std::stoull(input) <= 4294967295ull) return {};
        return "must be a whole number from 0 to 4294967295";
      },
      "0..4294967295");
}

// An empty dataDir means that the option was not given, so an explicit empty value is refused
// rather than quietly taken for the default.
CLI::Validator NotEmpty() {
  return CLI::Validator([](std::string& input) -> std::string { return input.empty() ? "must not be empty" : ""; },
                        "PATH");
}
}  // namespace

std::optional<int> CommandLine::Parse(int argc, char** argv) {
  CLI::App app{
      "Dashers: steer your runner, eat food and smaller dashers to grow your tower, and be the last one standing.\n"
      "The arena wraps around at its edges. With a mouse, hold the left button and drag to steer; on a touch\n"
      "screen, drag a finger. Keys: the arrows or WASD steer, Enter presses the screen's button, Escape pauses\n"
      "a match and goes back, F1 shows the tuning panel (with --options-panel). Without a display the game plays\n"
      "a match headless with the autopilot. A run nobody plays (--headless, --matches, --soak, --autoplay)\n"
      "keeps its profile in a private folder of its own unless --data-dir names one."};
  app.add_flag("--headless", headless,
               "Run without a window, at a fixed 60 frames per game second, and print a summary");
  // The field stays unset when the option is absent, which GameSession relies on: headless it then
  // applies kHeadlessMatchLimit, and a window runs with no time limit. The 300 in this text has to
  // follow that constant.
  app.add_option("--seconds", seconds,
                 "Seconds of game time (60 frames each). Headless: a match still running after this long is left "
                 "(default 300); in a window: stop after this much game time (on a slow machine that takes longer "
                 "on the clock)")
      ->check(AtLeast(false));
  // The range starts at 1 so that 0 can only mean "not given", which the checks after parsing
  // depend on.
  app.add_option("--matches", matches,
                 "Play this many matches in a row headless with the autopilot, then print a table")
      ->check(CLI::Range(1, 100000));
  // The column list here is plain text, while the file's header comes from
  // MatchRecorder::CsvHeader(), so a change of columns has to be made in both.
  app.add_option(
      "--report", report,
      "With headless matches: write one CSV row per match to this file (its folder must exist): "
      "match,level,result,reward,seconds,final_mass,position,kills,player,bot_sendoffs,bot_hunts,bot_duels; "
      "a chart of win rate, mean reward and mean length per level goes beside it (the same name ending in .png)");
  app.add_flag("--soak", soak,
               "Play 1000 matches headless (or --matches N) and print the live objects, pools and resident memory "
               "every 100 matches (or --soak-every K); exit 1 unless they stay flat from that match to the last");
  // The lookup throws for an unknown name, so it has to come after the flag is added.
  CLI::Option* soakFlag = app.get_option("--soak");
  app.add_option("--soak-every", soakEvery, "With --soak: matches between the soak's samples (default 100)")
      ->check(CLI::Range(1, 100000))
      ->needs(soakFlag);
  app.add_option("--seed", seed, "Seed of the game's random generator, 0 to 4294967295 (same seed, same match)")
      ->check(SeedRange());
  app.add_option("--data-dir", dataDir,
                 "Where the profile and settings live (default: $XDG_DATA_HOME/dashers or ~/.local/share/dashers "
                 "in a window, a private folder of its own for a run nobody plays)")
      ->check(NotEmpty());
  CLI::Option* shot = app.add_option("--screenshot", screenshot,
                                     "Save a PNG picture of the window to this file (its folder must exist)");
  // Zero is allowed here, unlike for --seconds: it asks for the picture at the very start.
  app.add_option("--screenshot-at", screenshotAt, "With --screenshot: the game time in seconds at which it is taken")
      ->check(AtLeast(true))
      ->needs(shot);
  app.add_option("--trace", trace, "Write every game event (signal) fired to this file, one JSON line each");
  app.add_flag("--options-panel", optionsPanel, "Enable the tuning options panel (toggle it with F1)");
  app.add_flag("--autoplay", autoplay, "Let the autopilot steer the player's dasher");
  // GameSession falls back to the skilled model for a name that ParsePlayerModel does not know, so
  // a name added only to this list would play as skilled without a warning.
  app.add_option("--player", player,
                 "The autopilot's player model: skilled (the default), novice (sees only the screen, reacts late, "
                 "steers roughly) or idle (never steers)")
      ->check(CLI::IsMember({"skilled", "novice", "idle"}));
  app.add_option("--level", level,
                 "Every match is played on this level number (from 1) instead of the profile's; wins do not "
                 "move it on")
      ->check(CLI::Range(1, 1000));
  app.add_option("--msaa", msaa,
                 "Multisampling of the window: 0 (off, the default: software renderers keep 60 fps), 2, 4 or 8")
      ->check(CLI::IsMember({0, 2, 4, 8}));
  app.add_option("--record", record,
                 "Record this run (a window, headless or the browser) into a replay file: the seed, the starting "
                 "profile and every frame's input, with check values of the game state");
  // The exclusion works in whichever order the two are given, but it looks --record up by name, so
  // that option must be added first.
  app.add_option("--replay", replay,
                 "Play a replay file back (in a window, or headless with --headless) and say whether every check "
                 "value matched")
      ->excludes("--record");
  try {
    // The fields are filled by this call, so checks across options can only follow it. For
    // example, --level 5 alone is refused, while --level 5 with --autoplay or --data-dir passes.
    app.parse(argc, argv);
    // The report is written by headless matches only.
    if (!report.empty() && !headless && matches == 0 && !soak)
      throw CLI::ValidationError("--report", "needs headless matches: --headless, --matches N or --soak");
    // A window someone plays keeps the player's own profile, which the pin would move.
    if (level > 0 && !headless && matches == 0 && !soak && !autoplay && dataDir.empty())
      throw CLI::ValidationError("--level", "in a window you play needs --data-dir: it moves that profile's level");
  } catch (const CLI::ParseError& e) {
    // Asking for help also arrives here as a ParseError; exit prints the help or the error and
    // returns 0 for help, nonzero for a bad argument.
    return app.exit(e);
  }
  // GameSession goes headless on a match count above 0 and does not look at soak for that, so the
  // count must be set here. --soak --matches 200 keeps its 200.
  if (soak && matches == 0) matches = 1000;
  return std::nullopt;
}

}  // namespace App
