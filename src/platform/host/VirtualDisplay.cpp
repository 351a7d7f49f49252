#include "platform/host/VirtualDisplay.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/log/Log.h"

extern char** environ;

namespace Platform {
namespace {

// Whether SDL's video opens on a real windowing system with what is set now.
bool CanOpenVideo() {
  VirtualDisplay::PickVideoDrivers();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool ok = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

std::string FindOnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / program;
    if (!candidate.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

}  // namespace

void VirtualDisplay::PickVideoDrivers() {
#ifndef __EMSCRIPTEN__
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((chosen && *chosen) || (wayland && *wayland)) return;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,offscreen,dummy");
#endif
}

std::unique_ptr<VirtualDisplay> VirtualDisplay::Acquire(std::string* reason) {
  std::unique_ptr<VirtualDisplay> d(new VirtualDisplay());
  if (const char* current = std::getenv("DISPLAY")) {
    d->_hadDisplay = true;
    d->_previousDisplay = current;
    if (*current && CanOpenVideo()) {
      d->_name = current;
      return d;
    }
  }
  const std::string xvfb = FindOnPath("Xvfb");
  if (xvfb.empty()) {
    if (reason) *reason = "no X display can be opened and Xvfb is not installed";
    return nullptr;
  }
  // Xvfb picks a free display itself and writes its number to the pipe once
  // it accepts connections, so there is no polling for a socket.
  int fds[2];
  if (pipe(fds) != 0) {
    if (reason) *reason = "pipe failed";
    return nullptr;
  }
  const std::string fdArg = std::to_string(fds[1]);
  std::vector<std::string> args = {xvfb,           "-displayfd", fdArg, "-screen", "0",
                                   "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The server must end with the game however the game ends (a kill -9 and an
  // abort included, which run no destructor): the kernel sends it SIGTERM when
  // this thread goes. Between fork and exec only async-signal-safe calls.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
#ifndef __EMSCRIPTEN__
    prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
    if (getppid() != parent) _exit(127);  // the game was gone before the line above
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGTERM, SIG_DFL);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    close(fds[0]);
    execve(xvfb.c_str(), argv.data(), environ);
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    if (reason) *reason = "could not start Xvfb";
    return nullptr;
  }
  d->_pid = pid;
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (true) {
    if (poll(&p, 1, 10000) <= 0) break;
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  if (number.empty()) {
    if (reason) *reason = "Xvfb did not start";
    return nullptr;  // the destructor ends the server
  }
  d->_name = ":" + number;
  setenv("DISPLAY", d->_name.c_str(), 1);
  if (!CanOpenVideo()) {
    if (reason) *reason = "Xvfb started on " + d->_name + " but SDL cannot open it";
    return nullptr;
  }
  Log::Info("VirtualDisplay:: started Xvfb on " + d->_name);
  return d;
}

VirtualDisplay::~VirtualDisplay() {
  if (_pid > 0) {
    // The wait after the signal reaps the child, so no zombie is left and the server is gone
    // before DISPLAY changes.
    kill(_pid, SIGTERM);
    int status = 0;
    waitpid(_pid, &status, 0);
    if (_hadDisplay)
      setenv("DISPLAY", _previousDisplay.c_str(), 1);
    else
      unsetenv("DISPLAY");
  }
}

}  // namespace Platform
