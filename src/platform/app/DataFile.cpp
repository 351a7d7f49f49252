/*
 * Reads, replaces and sets aside whole files through POSIX calls, turning failures into exceptions
 * that carry the system's reason. WriteAtomically fills a temporary file beside the target and
 * renames it into place, while MoveAside renames a file to a time-stamped name and prunes older
 * ones. Both flush the folder after the rename. Two global switches, cleared by Reset, let tests
 * imitate a kill or a refused rename.
 */
#include "platform/app/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/host/Engine.h"

namespace Platform {
namespace {

bool g_killBeforeRename = false;
bool g_failMoveAside = false;
const bool registered = Engine::RegisterReset([] { DataFile::Reset(); });

std::string Reason(const char* what, const std::string& path, int err) {
  return std::string(what) + " " + path + ": " + std::strerror(err);
}

// Flushes a directory entry change (the rename) to the disk.
void SyncDirectory(const std::string& path) {
  // A bare file name has no parent path, so the current folder is opened instead.
  std::string dir = std::filesystem::path(path).parent_path().string();
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool DataFile::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

void DataFile::CreateDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) throw std::runtime_error("cannot create " + path + ": " + ec.message());
}

std::vector<std::uint8_t> DataFile::ReadAll(const std::string& path, std::size_t maxBytes, std::string* closeError) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(Reason("cannot open", path, errno));
  // Closes the descriptor before throwing, since nothing else would release it.
  auto tooLarge = [&] {
    ::close(fd);
    throw std::runtime_error(path + " is larger than " + std::to_string(maxBytes) + " bytes");
  };
  struct stat info {};
  // Refuses an oversized file before reading any of it. A file of exactly maxBytes passes; one
  // byte more is refused.
  if (::fstat(fd, &info) == 0 && info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes) tooLarge();
  std::vector<std::uint8_t> bytes;
  std::uint8_t buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // errno is copied first because close may overwrite it before the message is built.
      int err = errno;
      ::close(fd);
      throw std::runtime_error(Reason("cannot read", path, err));
    }
    if (n == 0) break;
    // The size on the disk may change under us (or lie, for special files).
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) tooLarge();
    bytes.insert(bytes.end(), buf, buf + n);
  }
  if (::close(fd) != 0 && closeError) *closeError = Reason("cannot close", path, errno);
  return bytes;
}

void DataFile::WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  // The temporary name is fixed per target, so two writers of the same path at once would share
  // one file. A leftover from an interrupted write is truncated by the open.
  const std::string temp = TempPathFor(path);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error(Reason("cannot create", temp, errno));
  std::size_t done = 0;
  // write may accept only part of the data: if 4096 of 10000 bytes are taken, the next call
  // continues at offset 4096 with 5904 left.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      throw std::runtime_error(Reason("cannot write", temp, err));
    }
    done += static_cast<std::size_t>(n);
  }
  // The contents must reach the disk before the rename; otherwise a power loss could leave the
  // final name pointing at incomplete data.
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    throw std::runtime_error(Reason("cannot flush", temp, err));
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    throw CloseError(Reason("cannot close", temp, err));
  }
  if (g_killBeforeRename) return;
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    throw std::runtime_error(Reason("cannot replace", path, err));
  }
  // Makes the rename itself durable. A failure here is ignored, as the new file is already in
  // place.
  SyncDirectory(path);
}

std::string DataFile::MoveAside(const std::string& path, const std::string& tag, int keep) {
  namespace fs = std::filesystem;
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);

  // Earlier ones, oldest first: the time stamps sort as text, a same-second
  // counter by its value.
  struct Aside {
    std::string stamp;
    int counter;
    fs::path file;
  };
  std::vector<Aside> asides;
  const std::string prefix = fs::path(path).filename().string() + "." + tag + "-";
  const fs::path dir = fs::path(path).parent_path();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir.empty() ? fs::path(".") : dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    // What follows the prefix is the time stamp and perhaps a counter. The stamp holds no dash, so
    // the first dash separates them: "20240102T030405Z-3" gives counter 3, and a name without a
    // dash counts as 1.
    const std::string rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    const int counter = dash == std::string::npos ? 1 : std::atoi(rest.c_str() + dash + 1);
    asides.push_back({rest.substr(0, dash), counter, entry.path()});
  }
  // Takes one more than the highest counter of the same second, so rename does not overwrite an
  // earlier file. If the unnumbered name and "-2" exist, the new one gets "-3".
  int counter = 1;
  for (const Aside& a : asides)
    if (a.stamp == stamp) counter = std::max(counter, a.counter + 1);
  std::string target = path;
  target.append(".").append(tag).append("-").append(stamp);
  if (counter > 1) target.append("-").append(std::to_string(counter));
  if (g_failMoveAside) throw std::runtime_error(Reason("cannot rename", path, EACCES));
  if (std::rename(path.c_str(), target.c_str()) != 0) throw std::runtime_error(Reason("cannot rename", path, errno));
  SyncDirectory(path);

  asides.push_back({stamp, counter, fs::path(target)});
  // Counters are compared as numbers because as text "10" would sort before "2".
  std::sort(asides.begin(), asides.end(), [](const Aside& a, const Aside& b) {
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.counter < b.counter;
  });
  // Removes from the oldest end until keep files remain, the new one included: with 5 files and
  // keep 3, indexes 0 and 1 go. A keep below 1 is treated as 1. Failed removals are ignored.
  for (std::size_t i = 0; i + static_cast<std::size_t>(std::max(keep, 1)) < asides.size(); ++i)
    fs::remove(asides[i].file, ec);
  return target;
}

void DataFile::SimulateKillBeforeRename(bool on) { g_killBeforeRename = on; }
void DataFile::SimulateMoveAsideFailure(bool on) { g_failMoveAside = on; }

void DataFile::Reset() {
  g_killBeforeRename = false;
  g_failMoveAside = false;
  (void)registered;
}

}  // namespace Platform
