// --record and --replay on the game binary: a recorded run plays back with
// every check value matching and the same events; a changed or foreign file
// is refused with one line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/BuildVersion.h"
#include "app/ReplayFile.h"
#include "platform/host/VirtualDisplay.h"
#include "support/ProcessToken.h"

namespace {
namespace fs = std::filesystem;

struct Result {
  int exitCode = -1;
  std::string output;
};

fs::path Folder(const std::string& name) {
  const fs::path dir =
      fs::path(DASHERS_BINARY_DIR) / "artifacts" / ("replay-" + name + "-" + TestSupport::ProcessToken());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

Result Game(const fs::path& dir, const std::string& args) {
  static int runs = 0;
  const fs::path out = dir / ("output-" + std::to_string(++runs) + ".txt");
  const std::string cmd =
      "cd " + dir.string() + " && " + DASHERS_BINARY_DIR + "/src/app/dashers " + args + " > " + out.string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  Result r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream o(out);
  r.output.assign(std::istreambuf_iterator<char>(o), {});
  return r;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Frames the "Replay: N frames" line of a recording names.
int RecordedFrames(const std::string& output) {
  const std::string lead = "Replay: ";
  const std::size_t at = output.find(lead);
  if (at == std::string::npos) return -1;
  return std::atoi(output.c_str() + at + lead.size());
}

// The verdict "every check value matched (K over N frames": the checks of the
// beat and one at the last frame's end, so the frames after the beat count too.
void ExpectEveryCheckToTheEnd(const std::string& output) {
  const std::size_t at = output.find("every check value matched (");
  ASSERT_NE(at, std::string::npos) << output;
  unsigned checks = 0, frames = 0;
  ASSERT_EQ(std::sscanf(output.c_str() + at, "every check value matched (%u over %u frames", &checks, &frames), 2)
      << output;
  EXPECT_EQ(checks, frames / 240 + (frames % 240 != 0 ? 1 : 0)) << output;
}

// A headless autoplayed match, recorded, and played back headless: every
// check value matches and the event traces are the same, line for line; the
// file keeps three minutes within 20 KB.
TEST(ReplayBinaryTest, AHeadlessRecordingPlaysBackWithEveryCheckAndTheSameEvents) {
  const fs::path dir = Folder("headless");
  const Result rec = Game(dir,
                          "--headless --autoplay --seconds 90 --seed 6 --data-dir rec-data --trace rec.jsonl "
                          "--record run.replay");
  ASSERT_EQ(rec.exitCode, 0) << rec.output;
  const int frames = RecordedFrames(rec.output);
  ASSERT_GT(frames, 600) << rec.output;
  const auto bytes = fs::file_size(dir / "run.replay");
  EXPECT_LE(static_cast<double>(bytes) * (180.0 * 60.0 / frames), 20.0 * 1024) << bytes << " bytes for " << frames;

  const Result play = Game(dir, "--replay run.replay --headless --trace play.jsonl");
  EXPECT_EQ(play.exitCode, 0) << play.output;
  ExpectEveryCheckToTheEnd(play.output);
  const std::string recorded = Slurp(dir / "rec.jsonl"), played = Slurp(dir / "play.jsonl");
  ASSERT_GT(recorded.size(), 1000u);
  EXPECT_TRUE(recorded == played) << "the traces differ";
}

// A window run steered by injected input (the autopilot's finger), recorded,
// replays identically headless. The window keeps to 60 frames a second, so
// the run is short: its match starts near frame 130, and 6 s take it past the
// check on the beat at frame 240 to the one at its end.
TEST(ReplayBinaryTest, AWindowRecordingReplaysHeadless) {
  std::string why;
  auto display = Platform::VirtualDisplay::Acquire(&why);
  if (!display) GTEST_SKIP() << "no display: " << why;
  const fs::path dir = Folder("window");
  const Result rec = Game(dir, "--autoplay --seconds 6 --seed 3 --data-dir rec-data --record window.replay");
  ASSERT_EQ(rec.exitCode, 0) << rec.output;
  ASSERT_GT(RecordedFrames(rec.output), 300) << rec.output;
  const Result play = Game(dir, "--replay window.replay --headless");
  EXPECT_EQ(play.exitCode, 0) << play.output;
  ExpectEveryCheckToTheEnd(play.output);
}

// A run given no seed draws one of its own: two sessions deal different
// matches, and the seed goes into the replay, which still plays back.
TEST(ReplayBinaryTest, ARunGivenNoSeedDrawsItsOwnAndRecordsIt) {
  const fs::path dir = Folder("unseeded");
  App::Replay replays[2];
  for (int i = 0; i < 2; ++i) {
    const std::string name = "run" + std::to_string(i) + ".replay";
    const Result rec =
        Game(dir, "--headless --autoplay --seconds 5 --data-dir data" + std::to_string(i) + " --record " + name);
    ASSERT_EQ(rec.exitCode, 0) << rec.output;
    std::string why;
    ASSERT_TRUE(App::Replay::Load((dir / name).string(), replays[i], why)) << why;
  }
  EXPECT_NE(replays[0].seed, replays[1].seed) << "two sessions without --seed dealt the same match";
  const Result play = Game(dir, "--replay run1.replay --headless");
  EXPECT_EQ(play.exitCode, 0) << play.output;
  ExpectEveryCheckToTheEnd(play.output);
}

TEST(ReplayBinaryTest, ADamagedOrForeignFileIsRefusedWithOneLine) {
  const fs::path dir = Folder("refused");
  std::ofstream(dir / "garbage.replay") << "not a replay at all";
  App::Replay foreign;
  foreign.buildVersion = "feedfacecafe";
  foreign.screenWidth = 540;
  foreign.screenHeight = 960;
  std::string why;
  ASSERT_TRUE(foreign.Save((dir / "foreign.replay").string(), why)) << why;
  struct Case {
    const char* file;
    std::string line;
  };
  const Case cases[] = {
      {"garbage.replay", "Replay garbage.replay refused: not a replay file.\n"},
      {"foreign.replay", std::string("Replay foreign.replay refused: recorded by build feedfacecafe; this is build ") +
                             App::BuildVersion() + ", and a replay plays back only on the build that recorded it.\n"},
      {"missing.replay", "Replay missing.replay refused: cannot read missing.replay.\n"},
  };
  for (const Case& c : cases) {
    const Result r = Game(dir, std::string("--headless --replay ") + c.file);
    EXPECT_EQ(r.exitCode, 2) << c.file;
    EXPECT_EQ(r.output, c.line) << c.file;
  }
}

}  // namespace
