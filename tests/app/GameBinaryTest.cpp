#include <gtest/gtest.h>

#include <stb_image.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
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

// `assets` are files (path below assets/ and text) that the run finds before
// the shipped ones: it runs in a folder with an assets/ of its own.
GameRun RunGame(const std::string& name, const std::string& extra,
                const std::map<std::string, std::string>& assets = {}) {
  GameRun run;
  fs::path dir = fs::path(DASHERS_BINARY_DIR) / "artifacts" / ("game-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& [path, text] : assets) {
    const fs::path file = dir / "assets" / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  run.dataDir = dir / "data";
  const fs::path trace = dir / "trace.jsonl", out = dir / "output.txt";
  const std::string dataArg =
      extra.find("--data-dir") == std::string::npos ? " --data-dir " + run.dataDir.string() : "";
  const std::string cmd = "cd " + dir.string() + " && " + DASHERS_BINARY_DIR + "/src/app/dashers --headless" + dataArg +
                          " --trace " + trace.string() + " " + extra + " > " + out.string() + " 2>&1";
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
  fs::create_directories(dir / "tmp");
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME=" + dir.string() +
                          " TMPDIR=" + (dir / "tmp").string() + " timeout 60 " + DASHERS_BINARY_DIR +
                          "/src/app/dashers > " + out.string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream o(out);
  const std::string output(std::istreambuf_iterator<char>(o), {});
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "124 means it was still running after a minute\n" << output;
  EXPECT_NE(output.find("No display available"), std::string::npos) << output;
  EXPECT_NE(output.find("Match 1: level 1, "), std::string::npos) << output;
  // A run nobody plays leaves the player's own profile alone.
  EXPECT_FALSE(fs::exists(dir / "dashers")) << output;
}

std::vector<std::string> Cells(const std::string& csvLine) {
  std::stringstream row(csvLine);
  std::vector<std::string> cells;
  for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
  return cells;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The analytics events the run appended: one level_start and one level_finish
// per CSV row, in order, telling the same level, result and length.
void ExpectEventsAgreeWithTheReport(const fs::path& dataDir, const std::vector<std::string>& csv) {
  std::vector<nlohmann::json> events;
  for (const std::string& line : Lines(dataDir / "analytics.jsonl")) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line;
    events.push_back(j);
  }
  ASSERT_EQ(events.size(), 2 * (csv.size() - 1));
  for (std::size_t i = 1; i < csv.size(); ++i) {
    const std::vector<std::string> row = Cells(csv[i]);
    const nlohmann::json& start = events[2 * (i - 1)];
    const nlohmann::json& finish = events[2 * (i - 1) + 1];
    SCOPED_TRACE(csv[i]);
    EXPECT_EQ(start["event"], "level_start");
    EXPECT_EQ(finish["event"], "level_finish");
    EXPECT_EQ(start["params"]["level_number"], row[1]);
    EXPECT_EQ(finish["params"]["level_number"], row[1]);
    EXPECT_EQ(start["params"]["level_count"], row[0]) << "a fresh profile counts its sessions from 1";
    EXPECT_EQ(finish["params"]["result"], row[2] == "lose" ? "fail" : row[2]);
    // The event's time runs on while the pause window is up; the CSV counts
    // play only, and the autopilot leaves through that window.
    const double pausedFor = std::stod(finish["params"]["time"].get<std::string>()) - std::stod(row[4]);
    if (row[2] == "leave") {
      EXPECT_GT(pausedFor, -0.05);
      EXPECT_LT(pausedFor, 2.0);
    } else {
      EXPECT_NEAR(pausedFor, 0.0, 0.05);
    }
    const int progress = std::stoi(finish["params"]["progress"].get<std::string>());
    if (row[2] == "win")
      EXPECT_EQ(progress, 100);
    else
      EXPECT_TRUE(progress >= 0 && progress < 100) << progress;
  }
}

// Runs of the win-rate bars along the bottom of the chart's first panel.
int WinBarsInChart(const fs::path& png) {
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
  if (!pixels) return -1;
  int bars = 0;
  bool inBar = false;
  const int y = 350;  // just above the first panel's axis
  for (int x = 0; x < w; ++x) {
    const unsigned char* p = pixels + (static_cast<std::size_t>(y) * w + x) * 4;
    const bool green = p[1] > 140 && p[0] < 90 && p[2] < 140;
    if (green && !inBar) ++bars;
    inBar = green;
  }
  stbi_image_free(pixels);
  return bars;
}

// Matches on levels without bots (each is won as it starts), reported into `report`.
GameRun RunWithoutBots(const std::string& name, const std::string& extra, const fs::path& report) {
  fs::remove(report);
  return RunGame(name, extra + " --report " + report.string(),
                 {{"ai/bots_count.json", R"({"startCycle": [0], "infiniteCycle": [0]})"}});
}

// Matches in a row on levels without bots: each is won as it starts, gets its
// line and its CSV row, advances the level, and the profile afterwards holds
// what they paid and the levels they won.
TEST(GameBinaryTest, MatchesInARowAreReportedAndPaidIntoTheProfile) {
  const fs::path report = fs::path(DASHERS_BINARY_DIR) / "artifacts" / "matches-won.csv";
  const fs::path chart = fs::path(report).replace_extension(".png");
  fs::remove(chart);
  GameRun run = RunWithoutBots("matches-won", "--matches 3 --seed 3", report);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> csv = Lines(report);
  ASSERT_EQ(csv.size(), 4u) << run.output;
  EXPECT_EQ(csv[0],
            "match,level,result,reward,seconds,final_mass,position,kills,player,bot_sendoffs,bot_hunts,bot_duels");
  int rewards = 0;
  for (std::size_t i = 1; i < csv.size(); ++i) {
    const std::vector<std::string> cells = Cells(csv[i]);
    ASSERT_EQ(cells.size(), 12u) << csv[i];
    EXPECT_EQ(cells[0], std::to_string(i));
    EXPECT_EQ(cells[1], std::to_string(i)) << "each win advances the level";
    EXPECT_EQ(cells[2], "win") << csv[i];
    const int reward = std::stoi(cells[3]);
    EXPECT_GE(reward, 50) << "the base reward and the mass-based part";
    EXPECT_LT(std::stof(cells[4]), 0.5f) << "won as it starts";
    EXPECT_EQ(cells[6], "1");
    EXPECT_EQ(cells[7], "0");
    EXPECT_EQ(cells[8], "skilled") << "the default player model";
    rewards += reward;
    EXPECT_NE(run.output.find("Match " + std::to_string(i) + ": level " + cells[1] + ", win"), std::string::npos)
        << run.output;
  }
  EXPECT_NE(run.output.find("Profile: Player, level 4, " + std::to_string(rewards) + " soft currency"),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(fs::exists(run.dataDir / "Data" / "PlayerData.dat"));
  ExpectEventsAgreeWithTheReport(run.dataDir, csv);
  // The balance table and its chart beside the CSV: one won level each.
  for (int level = 1; level <= 3; ++level)
    EXPECT_NE(run.output.find("    " + std::to_string(level) + "        1     1      100%"), std::string::npos)
        << run.output;
  EXPECT_EQ(WinBarsInChart(chart), 3);
  EXPECT_EQ(run.output.find("matches\r"), std::string::npos) << "no progress bar in a file";
  EXPECT_EQ(run.output.find('\r'), std::string::npos) << "no progress bar in a file";
}

// A pinned level holds through wins: every match of the run is played on it,
// past the end of the level list too, by the model named.
TEST(GameBinaryTest, APinnedLevelHoldsThroughWins) {
  const fs::path report = fs::path(DASHERS_BINARY_DIR) / "artifacts" / "matches-pinned.csv";
  GameRun run = RunWithoutBots("matches-pinned", "--matches 3 --seed 3 --level 14 --player novice", report);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> csv = Lines(report);
  ASSERT_EQ(csv.size(), 4u) << run.output;
  for (std::size_t i = 1; i < csv.size(); ++i) {
    const std::vector<std::string> cells = Cells(csv[i]);
    ASSERT_EQ(cells.size(), 12u) << csv[i];
    EXPECT_EQ(cells[1], "14") << "a win does not move a pinned level on";
    EXPECT_EQ(cells[2], "win") << csv[i];
    EXPECT_EQ(cells[8], "novice");
  }
  EXPECT_NE(run.output.find("Profile: Player, level 14, "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("played by the novice player"), std::string::npos) << run.output;
}

// Real matches with bots, each left when its time is up (or ended sooner):
// the same seed and a fresh profile give the same rows.
TEST(GameBinaryTest, TheSameSeedAndProfileGiveTheSameRows) {
  auto rows = [](const char* name) {
    const fs::path report = fs::path(DASHERS_BINARY_DIR) / "artifacts" / (std::string(name) + ".csv");
    GameRun run = RunGame(name, "--matches 2 --seed 3 --seconds 8 --report " + report.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ExpectEventsAgreeWithTheReport(run.dataDir, Lines(report));
    return Lines(report);
  };
  const std::vector<std::string> a = rows("matches-a"), b = rows("matches-b");
  ASSERT_EQ(a.size(), 3u);
  for (std::size_t i = 1; i < a.size(); ++i) EXPECT_LE(std::stof(Cells(a[i]).at(4)), 8.1f) << "seconds: " << a[i];
  EXPECT_EQ(a, b);
}

// On a terminal the bar is drawn while the matches play and wiped before each
// match's line, so the lines read as they do without it.
TEST(GameBinaryTest, TheProgressBarDrawsOnATerminal) {
  const fs::path dir = fs::path(DASHERS_BINARY_DIR) / "artifacts" / "game-terminal";
  fs::remove_all(dir);
  fs::create_directories(dir / "assets" / "ai");
  std::ofstream(dir / "assets" / "ai" / "bots_count.json") << R"({"startCycle": [0], "infiniteCycle": [0]})";
  const fs::path out = dir / "output.txt";
  const std::string game =
      std::string(DASHERS_BINARY_DIR) + "/src/app/dashers --matches 2 --seed 3 --data-dir " + (dir / "data").string();
  // script(1) runs the game on a pseudo-terminal and copies what it drew.
  const std::string cmd = "cd " + dir.string() + " && script -qec '" + game + "' /dev/null > " + out.string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream o(out);
  const std::string output(std::istreambuf_iterator<char>(o), {});
  EXPECT_NE(output.find("\r[..............................] 0/2 matches"), std::string::npos) << output;
  EXPECT_NE(output.find("\r[###############...............] 1/2 matches"), std::string::npos) << output;
  EXPECT_NE(output.find("\r\033[KMatch 2: level 2, win"), std::string::npos) << output;
}

// A short soak: matches with bots, each cut short, sampled every five. From
// the fifth on, nothing the scene or its pools hold may grow.
// Short matches, all left on level 1: a leak of a match's objects shows in
// every sample after the first.
TEST(GameBinaryTest, ASoakKeepsObjectsAndPoolsFlat) {
  GameRun run = RunGame("soak", "--soak --matches 12 --soak-every 3 --seconds 3 --seed 5");
  struct Sample {
    int match, objects, pools, pooled;
  };
  std::vector<Sample> samples;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    Sample s{};
    if (std::sscanf(line.c_str(), "Soak: match %d, %d live objects, %d pools holding %d objects", &s.match, &s.objects,
                    &s.pools, &s.pooled) == 4)
      samples.push_back(s);
  }
  ASSERT_EQ(samples.size(), 4u) << run.output;
  EXPECT_NE(run.output.find("Match 12: "), std::string::npos) << run.output;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(samples[i].match, static_cast<int>(3 * (i + 1)));
    EXPECT_GT(samples[i].objects, 100) << run.output;
    EXPECT_GT(samples[i].pooled, 0) << run.output;
    EXPECT_EQ(samples[i].objects, samples[0].objects) << run.output;
    EXPECT_EQ(samples[i].pools, samples[0].pools) << run.output;
    EXPECT_EQ(samples[i].pooled, samples[0].pooled) << run.output;
  }
  // Memory is left to the release soak: the sanitizers hold freed blocks back.
}

TEST(GameBinaryTest, AnUnusableDataDirectoryIsReportedAndTheGameStillRuns) {
  GameRun run = RunGame("bad-dir", "--seconds 2 --data-dir /proc/no-such-place");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Data directory unusable"), std::string::npos) << run.output;
}

}  // namespace
