#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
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
  GameRun run = RunGame("autoplay", "--autoplay --seconds 30 --seed 7");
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
  // One match, told in one line and the table.
  EXPECT_NE(run.output.find("Match 1: level 1, "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Match 2:"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("result  matches"), std::string::npos) << run.output;
}

TEST(GameBinaryTest, SameSeedGivesTheSameTrace) {
  GameRun a = RunGame("seed-a", "--autoplay --seconds 12 --seed 11");
  GameRun b = RunGame("seed-b", "--autoplay --seconds 12 --seed 11");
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
  EXPECT_NE(output.find("Match 1: level 1, "), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(dir / "dashers" / "Data" / "PlayerData.dat"));
}

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A few short matches in a row: each one ends (won, lost, or left when its
// time is up), gets its line and its CSV row, and the profile afterwards holds
// what they paid and the levels they won.
TEST(GameBinaryTest, MatchesInARowAreReportedAndPaidIntoTheProfile) {
  struct Run {
    GameRun game;
    std::vector<std::string> csv;
  };
  auto play = [](const char* name, const char* seed, const char* seconds) {
    const fs::path report = fs::path(DASHERS_BINARY_DIR) / "artifacts" / (std::string(name) + ".csv");
    Run r{RunGame(name, std::string("--matches 2 --seed ") + seed + " --seconds " + seconds + " --report " +
                            report.string()),
          {}};
    r.csv = Lines(report);
    return r;
  };
  Run a = play("matches-a", "37", "20");
  ASSERT_EQ(a.game.exitCode, 0) << a.game.output;
  ASSERT_EQ(a.csv.size(), 3u) << a.game.output;
  EXPECT_EQ(a.csv[0], "match,level,result,reward,seconds,final_mass,position,kills");
  int rewards = 0, wins = 0;
  for (std::size_t i = 1; i < a.csv.size(); ++i) {
    std::stringstream row(a.csv[i]);
    std::vector<std::string> cells;
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 8u) << a.csv[i];
    EXPECT_EQ(cells[0], std::to_string(i));
    EXPECT_EQ(std::stoi(cells[1]), 1 + wins) << "a win advances the level";
    const std::string& result = cells[2];
    ASSERT_TRUE(result == "win" || result == "lose" || result == "leave") << a.csv[i];
    const int reward = std::stoi(cells[3]);
    if (result == "leave") {
      EXPECT_EQ(reward, 0);
    }
    if (result == "win") {
      EXPECT_GE(reward, 50);
    }
    EXPECT_LE(std::stof(cells[4]), 20.5f);
    EXPECT_GT(std::stof(cells[4]), 0.f);
    EXPECT_GE(std::stoi(cells[6]), 1);
    rewards += reward;
    wins += result == "win" ? 1 : 0;
    EXPECT_NE(a.game.output.find("Match " + std::to_string(i) + ": level " + cells[1] + ", " + result), std::string::npos)
        << a.game.output;
  }
  EXPECT_NE(a.game.output.find("Profile: Player, level " + std::to_string(1 + wins) + ", " + std::to_string(rewards) +
                               " soft currency"),
            std::string::npos)
      << a.game.output;
  EXPECT_EQ(wins, 1) << "this seed wins its first match on level 1";
  EXPECT_TRUE(fs::exists(a.game.dataDir / "Data" / "PlayerData.dat"));

  // The same seed and a fresh profile give the same rows.
  Run b = play("matches-b", "3", "8"), c = play("matches-c", "3", "8");
  ASSERT_EQ(b.csv.size(), 3u) << b.game.output;
  EXPECT_EQ(b.csv, c.csv);
}

TEST(GameBinaryTest, AnUnusableDataDirectoryIsReportedAndTheGameStillRuns) {
  GameRun run = RunGame("bad-dir", "--seconds 2 --data-dir /proc/no-such-place");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Data directory unusable"), std::string::npos) << run.output;
}

}  // namespace
