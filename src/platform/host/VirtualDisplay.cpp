/*
 * Finds an X display that SDL can open, or starts a private Xvfb server and points DISPLAY at it.
 * Acquire tries the current DISPLAY first, then spawns Xvfb, reads its display number from a pipe
 * and checks the result with SDL. Once _pid is set the object owns the child, so dropping it, on a
 * failed return too, ends the server and puts DISPLAY back. DISPLAY belongs to the whole process,
 * so the object must outlive whatever uses that display.
 */
#include "platform/host/VirtualDisplay.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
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
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL can also start with a driver that shows nothing, such as dummy, so a successful start
  // alone does not prove there is a display.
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

std::unique_ptr<VirtualDisplay> VirtualDisplay::Acquire(std::string* reason) {
  std::unique_ptr<VirtualDisplay> d(new VirtualDisplay());
  if (const char* current = std::getenv("DISPLAY")) {
    // Kept apart from the text so the destructor can tell a DISPLAY that was unset from one that
    // was set but empty.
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
  // The child inherits the pipe's write end under the same descriptor number, so that number can
  // be passed as text.
  const std::string fdArg = std::to_string(fds[1]);
  std::vector<std::string> args = {xvfb,           "-displayfd", fdArg, "-screen", "0",
                                   "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy has to go: while it stays open, a server that dies early would not end the
  // pipe, and the loop below would sit out its timeout.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    if (reason) *reason = "could not start Xvfb";
    return nullptr;
  }
  d->_pid = pid;
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (true) {
    // Waits up to ten seconds for each byte. The text "99" and a newline gives number "99" and
    // display ":99"; a closed pipe makes read return 0 and ends the loop.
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
