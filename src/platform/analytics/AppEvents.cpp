#include "platform/analytics/AppEvents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/app/Application.h"
#include "platform/core/JsonString.h"
#include "platform/host/Engine.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

std::string g_path;
bool g_usable = false;  // false when the file's end could not be put right: nothing is appended then
const bool registered = Engine::RegisterReset([] { AppEvents::Reset(); });

// The file itself, never what a link in its place points to, and only a
// regular file (a FIFO would block the game; non-blocking, it is refused).
int OpenEventFile(const std::string& path, int flags, std::string& why) {
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = errno == ELOOP ? "it is a link" : std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    why = "it is not a regular file";
    return -1;
  }
  return fd;
}

// A crash in the middle of an append leaves a line without its end: that
// tail, and nothing before it, is cut off. The end is read backwards in
// blocks, at most AppEvents::MaxTornTail bytes: a longer run without a line
// break is no line of ours, and the file is left alone (and not appended to).
bool RepairTornTail(const std::string& path) {
  std::string why;
  const int fd = OpenEventFile(path, O_RDWR, why);
  if (fd < 0) {
    // No file yet is fine; errno is not asked, since a refused non-regular
    // file fails without setting it.
    std::error_code missing;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, missing))) return true;
    Log::Warning("AppEvents:: " + path + " is not used (" + why + "); events are dropped");
    return false;
  }
  struct stat info {};
  ::fstat(fd, &info);
  const off_t size = info.st_size;
  char block[4096];
  off_t end = size;  // bytes before `end` are still to be searched
  off_t keep = -1;   // the size to cut back to, once a line break is found
  while (end > 0 && size - end < static_cast<off_t>(AppEvents::MaxTornTail) && keep < 0) {
    const off_t from = std::max<off_t>(0, end - static_cast<off_t>(sizeof block));
    const ssize_t n = ::pread(fd, block, static_cast<std::size_t>(end - from), from);
    if (n != end - from) break;
    for (ssize_t i = n; i-- > 0;)
      if (block[i] == '\n') {
        keep = from + i + 1;
        break;
      }
    end = from;
  }
  if (keep < 0 && end == 0) keep = 0;  // the whole (short) file is one torn line
  bool usable = true;
  if (keep < 0) {
    Log::Warning("AppEvents:: " + path + " does not end in a line break within its last " +
                 std::to_string(AppEvents::MaxTornTail) + " bytes; it is left as it is and events are dropped");
    usable = false;
  } else if (keep < size) {
    if (::ftruncate(fd, keep) == 0) {
      Log::Warning("AppEvents:: " + path + " ended in a torn line (" + std::to_string(size - keep) +
                   " bytes); it was cut off");
    } else {
      Log::Warning("AppEvents:: cannot cut the torn line off " + path + " (" + std::strerror(errno) +
                   "); events are dropped");
      usable = false;
    }
  }
  ::close(fd);
  return usable;
}

}  // namespace

void AppEvents::Initialize() {
  const std::string& dir = Application::persistentDataPath();
  g_path = (std::filesystem::path(dir.empty() ? "." : dir) / "analytics.jsonl").string();
  g_usable = RepairTornTail(g_path);
  (void)registered;
}

bool AppEvents::initialized() { return !g_path.empty(); }

void AppEvents::LogEvent(std::string_view name, const Params& params) {
  if (g_path.empty()) {
    Log::Warning("AppEvents:: event \"" + std::string(name) + "\" logged before Initialize; dropped");
    return;
  }
  std::string line = "{\"event\": ";
  AppendJsonString(line, name);
  line += ", \"params\": {";
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i) line += ", ";
    AppendJsonString(line, params[i].first);
    line += ": ";
    AppendJsonString(line, params[i].second);
  }
  line += "}}\n";
  std::string why = "the file's end is damaged";
  const int fd = g_usable ? OpenEventFile(g_path, O_WRONLY | O_CREAT | O_APPEND, why) : -1;
  bool written = false;
  if (fd >= 0) {
    // A short write (a full disk) must not leave half a line for the next
    // event to be glued to: the file is cut back to where it was.
    struct stat info {};
    const bool sized = ::fstat(fd, &info) == 0;
    const ssize_t n = ::write(fd, line.data(), line.size());
    written = n == static_cast<ssize_t>(line.size());
    if (!written) {
      why = n < 0 ? std::strerror(errno) : "short write";
      if (sized && n > 0 && ::ftruncate(fd, info.st_size) != 0) why += "; a partial line may be left";
    }
    ::close(fd);
  }
  if (!written)
    Log::Warning("AppEvents:: cannot append to " + g_path + " (" + why + "); event \"" + std::string(name) +
                 "\" dropped");
}

const std::string& AppEvents::filePath() { return g_path; }

void AppEvents::Reset() {
  g_path.clear();
  g_usable = false;
}

}  // namespace Platform
