// The whole game killed (SIGKILL) at random moments of headless runs of
// several matches: every match whose result line was printed before the kill
// is in the profile (its level and its reward), at most the one being played
// beyond, and the analytics file holds whole lines only.
//
// A handful of kills by default; DASHERS_KILL_RUNS=N for a bigger run, and
// DASHERS_GAME=<binary> to use another build of the game (a release one is
// much faster).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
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
  const double longest = gameEnv ? 4.0 : 6.0;  // seconds of wall time before the kill
  StorageTests::PrivateDir dir;
  const fs::path data = dir.path() / "data";
  std::mt19937 rng(static_cast<unsigned>(std::random_device{}()));
  int kills = 0, shownResults = 0, lost = 0;
  for (int run = 0; run < runs; ++run) {
    const Profile::PlayerData before = ReadProfile(data);
    const fs::path out = dir.path() / "out.txt";
    const double killAt = std::uniform_real_distribution<double>(0.05, longest)(rng);
    // The child's end arrives as SIGCHLD: blocked here, waited for with the
    // kill moment as the time limit (no sleeping in steps).
    sigset_t chld, old;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &chld, &old);
    const pid_t child = ::fork();
    if (child == 0) {
      ::sigprocmask(SIG_SETMASK, &old, nullptr);
      std::freopen(out.c_str(), "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      const std::string seed = std::to_string(1000 + run);
      ::execl(game.c_str(), game.c_str(), "--headless", "--matches", "50", "--seconds", "40", "--seed", seed.c_str(),
              "--data-dir", data.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_GT(child, 0);
    timespec limit{static_cast<time_t>(killAt),
                   static_cast<long>((killAt - static_cast<double>(static_cast<time_t>(killAt))) * 1e9)};
    int status = 0;
    bool exited = false;
    for (;;) {
      const auto started = std::chrono::steady_clock::now();
      const int got = ::sigtimedwait(&chld, nullptr, &limit);
      if (::waitpid(child, &status, WNOHANG) == child) {
        exited = true;
        break;
      }
      if (got < 0 && errno == EAGAIN) break;  // the moment has come
      // Another signal or another child: wait for the rest of the time.
      const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      const double left = static_cast<double>(limit.tv_sec) + limit.tv_nsec * 1e-9 - spent;
      if (left <= 0) break;
      limit = {static_cast<time_t>(left),
               static_cast<long>((left - static_cast<double>(static_cast<time_t>(left))) * 1e9)};
    }
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
    if (!exited) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      ++kills;
    }
    ASSERT_FALSE(exited && WIFEXITED(status) && WEXITSTATUS(status) == 127) << "cannot run " << game;
    const Shown shown = ParseShown(StorageTests::ReadText(out));
    shownResults += shown.results;
    const Profile::PlayerData after = ReadProfile(data);
    const int levels = after.VisualLevelIndex - before.VisualLevelIndex;
    const int earned = after.SoftCurrency - before.SoftCurrency;
    SCOPED_TRACE("run " + std::to_string(run) + ", killed after " + std::to_string(killAt) + " s");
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
