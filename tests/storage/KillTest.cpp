// The whole game killed (SIGKILL) at random moments of headless runs of
// several matches: every match whose result line was printed before the kill
// is in the profile (its level and its reward), at most the one being played
// beyond, and the analytics file holds whole lines only. The levels have no
// bots, so each match is won as it starts and a result (and its save) comes
// every fraction of a second; each kill falls at a random moment within a
// second of the first result line, so every run has shown something to keep,
// however fast the machine.
//
// A handful of kills by default; DASHERS_KILL_RUNS=N for a bigger run, and
// DASHERS_GAME=<binary> to use another build of the game (a release one is
// much faster).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>

#include "StorageTestSupport.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataFormatter.h"

namespace {

namespace fs = std::filesystem;

struct Shown {
  int wins = 0;
  int rewards = 0;
  int results = 0;
};

Shown ParseShown(const std::string& out) {
  Shown s;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    if (in.eof() && !out.empty() && out.back() != '\n') break;  // a line cut by the kill was not shown whole
    // "Match 3: level 3, win after 46.9 s, mass 29, place 2, 1 kill, reward 70"
    int match = 0, level = 0;
    char result[16] = {};
    if (std::sscanf(l.c_str(), "Match %d: level %d, %15s after", &match, &level, result) != 3) continue;
    const auto reward = l.rfind(", reward ");
    if (reward == std::string::npos) continue;
    ++s.results;
    if (std::strcmp(result, "win") == 0) ++s.wins;
    s.rewards += std::atoi(l.c_str() + reward + 9);
  }
  return s;
}

Profile::PlayerData ReadProfile(const fs::path& data) {
  const fs::path file = data / "Data" / "PlayerData.dat";
  if (!fs::exists(file)) {
    Profile::PlayerData fresh;
    return fresh;
  }
  const std::string text = StorageTests::ReadText(file);
  return Profile::PlayerDataFormatter().Deserialize(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Every line is one whole event, the last one ended.
bool WholeLines(const fs::path& file, std::string& why) {
  if (!fs::exists(file)) return true;
  const std::string text = StorageTests::ReadText(file);
  if (!text.empty() && text.back() != '\n') {
    why = "the file ends in a torn line";
    return false;
  }
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (l.rfind("{\"event\": \"level_", 0) != 0 || l.size() < 4 || l.substr(l.size() - 2) != "}}") {
      why = "a malformed line: " + l;
      return false;
    }
  return true;
}

TEST(KillTest, EveryShownResultSurvivesAKillAndTheAnalyticsStayWholeLines) {
  const char* runsEnv = std::getenv("DASHERS_KILL_RUNS");
  const int runs = runsEnv ? std::atoi(runsEnv) : 5;
  const char* gameEnv = std::getenv("DASHERS_GAME");
  const std::string game = gameEnv ? gameEnv : std::string(DASHERS_BINARY_DIR) + "/src/app/dashers";
  StorageTests::PrivateDir dir;
  // The game runs in this folder and finds its assets/ before the shipped ones.
  fs::create_directories(dir.path() / "assets" / "ai");
  StorageTests::WriteText(dir.path() / "assets" / "ai" / "bots_count.json",
                          R"({"startCycle": [0], "infiniteCycle": [0]})");
  const fs::path data = dir.path() / "data";
  std::mt19937 rng(static_cast<unsigned>(std::random_device{}()));
  int kills = 0, shownResults = 0, lost = 0;
  for (int run = 0; run < runs; ++run) {
    const Profile::PlayerData before = ReadProfile(data);
    const double killAfter = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      std::freopen("/dev/null", "w", stderr);
      if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
      const std::string seed = std::to_string(1000 + run);
      ::execl(game.c_str(), game.c_str(), "--headless", "--matches", "50", "--seconds", "40", "--seed", seed.c_str(),
              "--data-dir", data.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_GT(child, 0);
    ::close(out[1]);
    // Its output as it comes (no sleeping in steps): the kill moment is set
    // when the first result line is in, and comes however the output goes on.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(120);
    std::optional<Clock::time_point> killAt;
    std::string printed;
    bool ended = false;
    for (;;) {
      const Clock::time_point until = killAt ? *killAt : giveUp;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) break;
      pollfd p{out[0], POLLIN, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(left) + 1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) continue;  // the time is checked above
      char buffer[4096];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) {
        ended = true;  // the game closed its output: it has ended
        break;
      }
      printed.append(buffer, static_cast<std::size_t>(n));
      if (!killAt && ParseShown(printed).results > 0)
        killAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(killAfter));
    }
    if (!ended) {
      ::kill(child, SIGKILL);
      ++kills;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Whatever it wrote before it died is still in the pipe.
    for (char buffer[4096];;) {
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      printed.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    ASSERT_FALSE(ended && WIFEXITED(status) && WEXITSTATUS(status) >= 126) << "cannot run " << game;
    ASSERT_TRUE(killAt.has_value()) << "no result line within two minutes:\n" << printed;
    const Shown shown = ParseShown(printed);
    shownResults += shown.results;
    const Profile::PlayerData after = ReadProfile(data);
    const int levels = after.VisualLevelIndex - before.VisualLevelIndex;
    const int earned = after.SoftCurrency - before.SoftCurrency;
    SCOPED_TRACE("run " + std::to_string(run) + ", killed " + std::to_string(killAfter) + " s after its first result");
    // The one match being played may be in beyond what was shown, nothing else.
    const bool kept = levels >= shown.wins && earned >= shown.rewards;
    EXPECT_TRUE(kept) << shown.wins << " wins and " << shown.rewards << " currency shown; the profile gained " << levels
                      << " levels and " << earned;
    EXPECT_LE(levels, shown.wins + 1);
    if (!kept) lost += std::max(shown.wins - levels, 1);
    std::string why;
    EXPECT_TRUE(WholeLines(data / "analytics.jsonl", why)) << why;
  }
  std::printf("Kill test: %d runs, %d kills, %d results shown, %d lost\n", runs, kills, shownResults, lost);
  EXPECT_EQ(lost, 0);
}

}  // namespace
