// A headless run that takes a screenshot starts a private Xvfb. However the
// game ends (killed, aborted, crashed), that server must end with it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct ProcessInfo {
  pid_t ppid = 0;
  char state = '?';
  std::string comm;
};

// From /proc/<pid>/stat; false when the process is gone.
bool ReadProcess(pid_t pid, ProcessInfo& info) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return false;
  const std::size_t open = stat.find('('), close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close + 4 > stat.size()) return false;
  info.comm = stat.substr(open + 1, close - open - 1);
  info.state = stat[close + 2];
  info.ppid = static_cast<pid_t>(std::atoi(stat.c_str() + close + 4));
  return true;
}

// The display servers the game started: its Xvfb children.
std::vector<pid_t> XvfbChildrenOf(pid_t parent) {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    ProcessInfo info;
    const pid_t pid = static_cast<pid_t>(std::stoi(name));
    if (ReadProcess(pid, info) && info.ppid == parent && info.comm == "Xvfb") found.push_back(pid);
  }
  return found;
}

bool Running(pid_t pid) {
  ProcessInfo info;
  return ReadProcess(pid, info) && info.state != 'Z' && info.comm == "Xvfb";
}

// Polls `done` until it holds or the time is up.
template <class Done>
bool Within(std::chrono::milliseconds limit, Done&& done) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    usleep(5000);
  }
  return true;
}

struct Ending {
  const char* name;
  int signal;
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class GameBinaryCrash : public ::testing::TestWithParam<Ending> {};

TEST_P(GameBinaryCrash, ThePrivateDisplayServerEndsWithTheGame) {
  const Ending ending = GetParam();
  const fs::path dir = fs::path(DASHERS_BINARY_DIR) / "artifacts" / (std::string("game-crash-") + ending.name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string game = std::string(DASHERS_BINARY_DIR) + "/src/app/dashers";
  const std::string data = (dir / "data").string(), shot = (dir / "shot.png").string(),
                    out = (dir / "output.txt").string();
  // A screenshot long after the kill, so the run is still going when it comes.
  std::vector<std::string> args = {game, "--headless",      "--seconds", "3000",       "--screenshot",
                                   shot, "--screenshot-at", "2000",      "--data-dir", data};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // the abort is ours: no core file
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    execv(game.c_str(), argv.data());
    _exit(127);
  }
  // Killed once the game is using its display (a server still starting up
  // would die on its own when its pipe to the game breaks).
  std::vector<pid_t> servers;
  int status = 0;
  bool exited = false;
  const bool started = Within(std::chrono::seconds(120), [&] {
    exited = waitpid(pid, &status, WNOHANG) == pid;
    std::ifstream o(out);
    const std::string output(std::istreambuf_iterator<char>(o), {});
    if (output.find("started Xvfb on") == std::string::npos) return exited;
    servers = XvfbChildrenOf(pid);
    return true;
  });
  if (!exited) {
    kill(pid, ending.signal);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(started && !servers.empty()) << "the run started no Xvfb";
  ASSERT_FALSE(exited) << "the run ended before it could be killed";
  // The sanitizers turn a segmentation fault into their report and exit 1.
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const bool gone = Within(std::chrono::seconds(1), [&] {
    for (pid_t server : servers)
      if (Running(server)) return false;
    return true;
  });
  EXPECT_TRUE(gone) << "an Xvfb of the run was still there a second after the game ended by " << ending.name;
  for (pid_t server : servers)
    if (Running(server)) kill(server, SIGKILL);  // leave nothing behind, even when failing
}

INSTANTIATE_TEST_SUITE_P(Endings, GameBinaryCrash,
                         ::testing::Values(Ending{"kill", SIGKILL}, Ending{"abort", SIGABRT},
                                           Ending{"segfault", SIGSEGV}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
