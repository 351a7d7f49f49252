#include "platform/app/DataFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/host/Engine.h"

namespace Platform {
namespace {

bool g_killBeforeRename = false;
const bool registered = Engine::RegisterReset([] { DataFile::Reset(); });

std::string Reason(const char* what, const std::string& path, int err) {
  return std::string(what) + " " + path + ": " + std::strerror(err);
}

// Flushes a directory entry change (the rename) to the disk.
void SyncDirectory(const std::string& path) {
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

std::vector<std::uint8_t> DataFile::ReadAll(const std::string& path, std::string* closeError) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(Reason("cannot open", path, errno));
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
    bytes.insert(bytes.end(), buf, buf + n);
  }
  if (::close(fd) != 0 && closeError) *closeError = Reason("cannot close", path, errno);
  return bytes;
}

void DataFile::WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string temp = TempPathFor(path);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
    done += static_cast<std::size_t>(n);
  }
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
  SyncDirectory(path);
}

void DataFile::SimulateKillBeforeRename(bool on) { g_killBeforeRename = on; }

void DataFile::Reset() {
  g_killBeforeRename = false;
  (void)registered;
}

}  // namespace Platform
