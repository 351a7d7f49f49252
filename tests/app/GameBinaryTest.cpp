#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct TraceLine {
  int frame;
  std::string signal;
  std::string payload;
};

// Runs the game binary headless and returns its exit code and output.
struct GameRun {
  int exitCode = -1;
  std::string output;
  std::vector<TraceLine> trace;
  fs::path dataDir;
};

GameRun RunGame(const std::string& name, const std::string& extra) {
  GameRun run;
  fs::path dir = fs::path(DASHERS_BINARY_DIR) / "artifacts" / ("game-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  run.dataDir = dir / "data";
  const fs::path trace = dir / "trace.jsonl", out = dir / "output.txt";
  const std::string dataArg = extra.find("--data-dir") == std::string::npos ? " --data-dir " + run.dataDir.string() : "";
  const std::string cmd = std::string(DASHERS_BINARY_DIR) + "/src/app/dashers --headless" + dataArg + " --trace " +
                          trace.string() + " " + extra + " > " + out.string() + " 2>&1";
  int status = std::system(cmd.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream o(out);
  run.output.assign(std::istreambuf_iterator<char>(o), {});
  std::ifstream t(trace);
  for (std::string line; std::getline(t, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) {
      ADD_FAILURE() << "not JSON: " << line;
      continue;
    }
    run.trace.push_back({j["frame"].get<int>(), j["signal"].get<std::string>(), j["payload"].get<std::string>()});
  }
  return run;
}

int IndexOf(const std::vector<TraceLine>& trace, const std::string& signal, int from = 0) {
  for (int i = from; i < static_cast<int>(trace.size()); ++i)
    if (trace[static_cast<std::size_t>(i)].signal == signal) return i;
  return -1;
}

TEST(GameBinaryTest, AutoplayedHeadlessMatchLoadsSpawnsStartsAndGrows) {
  GameRun run = RunGame("autoplay", "--autoplay --seconds 30 --seed 7 --sandbox-dashers 6");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_FALSE(run.trace.empty()) << run.output;
  const int spawned = IndexOf(run.trace, "DasherSpawned");
  const int started = IndexOf(run.trace, "GameStarted");
  ASSERT_GE(spawned, 0);
  ASSERT_GT(started, spawned);
  // The player's mass rises during the match.
  int first = -1, best = -1;
  for (int i = started; i < static_cast<int>(run.trace.size()); ++i) {
    const auto& line = run.trace[static_cast<std::size_t>(i)];
    if (line.signal != "CurrentPlayerScoreChanged") continue;
    int mass = std::stoi(line.payload);
    if (first < 0) first = mass;
    best = std::max(best, mass);
  }
  EXPECT_GT(best, first) << run.output;
  EXPECT_TRUE(fs::exists(run.dataDir / "Data" / "PlayerData.dat"));
  EXPECT_NE(run.output.find("Mass reached"), std::string::npos) << run.output;
}

TEST(GameBinaryTest, SameSeedGivesTheSameTrace) {
  GameRun a = RunGame("seed-a", "--autoplay --seconds 12 --seed 11 --sandbox-dashers 8");
  GameRun b = RunGame("seed-b", "--autoplay --seconds 12 --seed 11 --sandbox-dashers 8");
  ASSERT_EQ(a.exitCode, 0) << a.output;
  ASSERT_EQ(b.exitCode, 0) << b.output;
  ASSERT_GT(a.trace.size(), 10u);
  ASSERT_EQ(a.trace.size(), b.trace.size());
  for (std::size_t i = 0; i < a.trace.size(); ++i) {
    ASSERT_EQ(a.trace[i].frame, b.trace[i].frame) << "line " << i;
    ASSERT_EQ(a.trace[i].signal, b.trace[i].signal) << "line " << i;
    ASSERT_EQ(a.trace[i].payload, b.trace[i].payload) << "line " << i;
  }
}

// As a new user starts it on a machine without a display: no options at all.
TEST(GameBinaryTest, WithoutADisplayPlaysHeadlessWithTheAutopilotAndEndsWithTheSummary) {
  fs::path dir = fs::path(DASHERS_BINARY_DIR) / "artifacts" / "game-no-display";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path out = dir / "output.txt";
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME=" + dir.string() +
                          " timeout 60 " + DASHERS_BINARY_DIR + "/src/app/dashers > " + out.string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream o(out);
  const std::string output(std::istreambuf_iterator<char>(o), {});
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "124 means it was still running after a minute\n" << output;
  EXPECT_NE(output.find("No display available"), std::string::npos) << output;
  EXPECT_NE(output.find("Mass reached"), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(dir / "dashers" / "Data" / "PlayerData.dat"));
}

TEST(GameBinaryTest, AnUnusableDataDirectoryIsReportedAndTheGameStillRuns) {
  GameRun run = RunGame("bad-dir", "--seconds 2 --data-dir /proc/no-such-place");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Data directory unusable"), std::string::npos) << run.output;
}

}  // namespace
