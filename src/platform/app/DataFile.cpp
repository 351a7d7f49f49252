/*
 * Reads whole files under a size limit and replaces them so that a reader finds either the old or
 * the new content. A write goes to a fresh temporary file, is flushed, renamed over the target,
 * and then the folder is flushed; that order is what makes it survive a crash. Leftover
 * temporaries are found again by their name pattern, and unwanted files can be moved to
 * time-stamped names with a limit on how many stay. The globals at the top are switches for
 * simulated failures, cleared by an engine reset.
 */
#include "platform/app/DataFile.h"

#include <fcntl.h>
#ifndef __EMSCRIPTEN__
#include <sys/random.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/app/BrowserStorage.h"
#include "platform/host/Engine.h"

namespace Platform {
namespace {

bool g_killBeforeRename = false;
bool g_failMoveAside = false;
bool g_failFolderSync = false;
std::vector<std::string> g_suffixes;
const bool dataFileRegistered = Engine::RegisterReset([] { DataFile::Reset(); });

// The error number is passed in because cleanup calls such as close or unlink may overwrite errno
// before the message is built.
std::string Reason(const char* what, const std::string& path, int err) {
  return std::string(what) + " " + path + ": " + std::strerror(err);
}

// Flushes a directory entry change (the rename) to the disk. File systems
// that cannot flush a folder say so with EINVAL; anything else is a failure.
void SyncDirectory(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  // A bare file name such as "save.json" has an empty parent path, which means the current folder.
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(Reason("cannot open the folder", dir, errno));
  // The error is taken before the close below can change errno.
  int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (g_failFolderSync) err = EIO;
  if (err != 0 && err != EINVAL) throw std::runtime_error(Reason("cannot flush the folder", dir, err));
}

// Six characters from the kernel's random source (the process's own
// generator is seeded for replays and must not be consumed here).
std::string RandomSuffix() {
  // Planted suffixes are used up front to back; when none are left, random ones follow.
  if (!g_suffixes.empty()) {
    std::string next = g_suffixes.front();
    g_suffixes.erase(g_suffixes.begin());
    return next;
  }
  static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char raw[6] = {};
  std::size_t got = 0;
#ifdef __EMSCRIPTEN__
  // The browser build's C library has no getrandom; getentropy draws on the page's crypto.
  if (::getentropy(raw, sizeof raw) == 0) got = sizeof raw;
#else
  // The call may deliver fewer bytes than asked or be interrupted by a signal, so it repeats until
  // all six are there; any other error leaves the loop for the fallback below.
  while (got < sizeof raw) {
    ssize_t n = ::getrandom(raw + got, sizeof raw - got, 0);
    if (n > 0)
      got += static_cast<std::size_t>(n);
    else if (n < 0 && errno != EINTR)
      break;
  }
#endif
  if (got < sizeof raw) {  // no random source: time and address still differ between tries
    std::uint64_t v = static_cast<std::uint64_t>(std::time(nullptr)) ^ reinterpret_cast<std::uintptr_t>(&got) ^
                      (static_cast<std::uint64_t>(::getpid()) << 20) ^ static_cast<std::uint64_t>(std::clock());
    // Each byte takes the low eight bits after a further shift by five, so neighbouring bytes
    // share some bits.
    for (auto& b : raw) b = static_cast<unsigned char>(v >>= 5);
  }
  std::string out;
  // The size less one leaves out the terminating zero, giving 36 characters: byte 200 becomes
  // index 20, the letter "u".
  for (unsigned char b : raw) out += alphabet[b % (sizeof alphabet - 1)];
  return out;
}

// A new file that did not exist before, opened for writing; never a link.
int CreateFresh(const std::string& prefix, std::string& name) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = prefix + RandomSuffix();
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a name that is already taken is worth another suffix. Other errors return at once, with
    // errno intact for the caller's message.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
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
  // Non-blocking, so a FIFO in the file's place cannot stall the game.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(Reason("cannot open", path, errno));
  struct stat info {};
  // The check asks the opened descriptor, not the path, so it concerns the very file that is read
  // below.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw std::runtime_error(path + " is not a regular file");
  }
  auto tooLarge = [&] {
    ::close(fd);
    throw std::runtime_error(path + " is larger than " + std::to_string(maxBytes) + " bytes");
  };
  // Refuses an oversized file before reading any of it; the loop below checks again against the
  // bytes that really arrive.
  if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes) tooLarge();
  std::vector<std::uint8_t> bytes;
  std::uint8_t buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      throw std::runtime_error(Reason("cannot read", path, err));
    }
    if (n == 0) break;
    // The size on the disk may change under us (or lie, for special files).
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) tooLarge();
    bytes.insert(bytes.end(), buf, buf + n);
  }
  // All bytes have been read by now, so a failed close is only reported, and only to a caller that
  // asked.
  if (::close(fd) != 0 && closeError) *closeError = Reason("cannot close", path, errno);
  return bytes;
}

void DataFile::WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::string temp;
  // The temporary file sits in the target's own folder because a rename cannot cross file systems.
  int fd = CreateFresh(TempPrefixFor(path), temp);
  if (fd < 0) throw std::runtime_error(Reason("cannot create", temp, errno));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      throw std::runtime_error(Reason("cannot write", temp, err));
    }
    // A write may accept only part of the data; the next round continues behind what was taken.
    done += static_cast<std::size_t>(n);
  }
  // The content must be on the disk before the rename. Otherwise a crash could leave the final
  // name pointing at incomplete data.
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    throw std::runtime_error(Reason("cannot flush", temp, err));
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    // The separate type lets callers tell a failed close from other errors, though a handler for
    // std::runtime_error catches it too.
    throw CloseError(Reason("cannot close", temp, err));
  }
  // The finished temporary file stays behind here, which is the kind of leftover RemoveStaleTemps
  // collects.
  if (g_killBeforeRename) return;
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    throw std::runtime_error(Reason("cannot replace", path, err));
  }
  // The new content is already in place under the final name, so an exception from here does not
  // mean that the old file is still there.
  SyncDirectory(path);
}

void DataFile::RemoveStaleTemps(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(path).parent_path();
  const std::string prefix = fs::path(TempPrefixFor(path)).filename().string();
  std::error_code ec;
  // Matches are gathered first and deleted afterwards, so the folder does not change while it is
  // being listed.
  std::vector<fs::path> stale;
  for (const auto& entry : fs::directory_iterator(dir.empty() ? fs::path(".") : dir, ec)) {
    const std::string name = entry.path().filename().string();
    // The exact length keeps other files out: for "save.json" the prefix has 14 characters, so
    // only names of 20 match.
    if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0) stale.push_back(entry.path());
  }
  for (const auto& p : stale) ::unlink(p.c_str());
}

void DataFile::Store(const std::string& path, std::span<const std::uint8_t> bytes) {
  WriteAtomically(path, bytes);
  // Reached only when the write did not throw.
  BrowserStorage::Flush();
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
    const std::string rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    // A name without a counter is the first of its second and counts as 1, which is why numbered
    // names start at "-2".
    const int counter = dash == std::string::npos ? 1 : std::atoi(rest.c_str() + dash + 1);
    asides.push_back({rest.substr(0, dash), counter, entry.path()});
  }
  // Picks a number above every one used in this second, since a rename would silently replace an
  // existing file. With "-2" already there, the new file gets "-3".
  int counter = 1;
  for (const Aside& a : asides)
    if (a.stamp == stamp) counter = std::max(counter, a.counter + 1);
  std::string target = path;
  target.append(".").append(tag).append("-").append(stamp);
  if (counter > 1) target.append("-").append(std::to_string(counter));
  if (g_failMoveAside) throw std::runtime_error(Reason("cannot rename", path, EACCES));
  if (std::rename(path.c_str(), target.c_str()) != 0) throw std::runtime_error(Reason("cannot rename", path, errno));
  try {
    SyncDirectory(path);
  } catch (const std::exception&) {
    // The file is out of the way, which is what counts here; the next save flushes the folder again.
  }

  // The file just moved joins the list so that it counts towards the limit.
  asides.push_back({stamp, counter, fs::path(target)});
  std::sort(asides.begin(), asides.end(), [](const Aside& a, const Aside& b) {
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.counter < b.counter;
  });
  // Deletes from the oldest end: five files with a limit of 3 lose indexes 0 and 1. A limit below
  // 1 is treated as 1, so the newest stamp remains. Errors while deleting are ignored, because the
  // move itself has succeeded.
  for (std::size_t i = 0; i + static_cast<std::size_t>(std::max(keep, 1)) < asides.size(); ++i)
    fs::remove(asides[i].file, ec);
  return target;
}

void DataFile::SimulateKillBeforeRename(bool on) { g_killBeforeRename = on; }
void DataFile::SimulateMoveAsideFailure(bool on) { g_failMoveAside = on; }
void DataFile::SimulateFolderSyncFailure(bool on) { g_failFolderSync = on; }
void DataFile::SimulateTempSuffixes(std::vector<std::string> suffixes) { g_suffixes = std::move(suffixes); }

// Also drops unused planted suffixes, so one test's settings do not reach the next.
void DataFile::Reset() {
  g_killBeforeRename = false;
  g_failMoveAside = false;
  g_failFolderSync = false;
  g_suffixes.clear();
  (void)dataFileRegistered;
}

}  // namespace Platform
