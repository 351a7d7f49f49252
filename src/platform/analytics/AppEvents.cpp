/*
 * Appends analytics events as JSON lines to a file whose path is held in one global string. An
 * empty path means not initialized, so Initialize must run before LogEvent, and Reset returns to
 * that state by clearing the path. Initialize also repairs the end of the file before new lines
 * are added behind it.
 */
#include "platform/analytics/AppEvents.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/app/Application.h"
#include "platform/core/JsonString.h"
#include "platform/host/Engine.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

std::string g_path;
const bool registered = Engine::RegisterReset([] { AppEvents::Reset(); });

// A crash in the middle of an append leaves a line without its end: drop it.
void CutTornLine(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0) return;
  std::ifstream in(path, std::ios::binary);
  std::uintmax_t keep = size;
  char c = 0;
  // Walk back from the end to the last line break.
  while (keep > 0) {
    // keep is the number of bytes to retain. For "abc\nde" it goes from 6 down to 4, where the
    // byte before it is the line break, and 2 bytes are cut. Without any line break it reaches 0
    // and the whole file is emptied.
    in.seekg(static_cast<std::streamoff>(keep - 1));
    if (!in.get(c) || c == '\n') break;
    --keep;
  }
  if (keep == size) return;
  std::filesystem::resize_file(path, keep, ec);
  Log::Warning("AppEvents:: " + path + " ended in a torn line (" + std::to_string(size - keep) +
               " bytes); it was cut off");
}

}  // namespace

void AppEvents::Initialize() {
  const std::string& dir = Application::persistentDataPath();
  g_path = (std::filesystem::path(dir.empty() ? "." : dir) / "analytics.jsonl").string();
  CutTornLine(g_path);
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
  // The file is opened and closed for each event, so no descriptor stays open between events, and
  // O_APPEND places the line at the current end.
  const int fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const bool written = fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  if (fd >= 0) ::close(fd);
  if (!written)
    Log::Warning("AppEvents:: cannot append to " + g_path + "; event \"" + std::string(name) + "\" dropped");
}

const std::string& AppEvents::filePath() { return g_path; }

void AppEvents::Reset() { g_path.clear(); }

}  // namespace Platform
