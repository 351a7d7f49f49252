#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {

// Whole-file reads and crash-safe writes for the files the game keeps in its
// data directory. Failures throw std::runtime_error with the reason;
// a failure to close a file throws DataFile::CloseError.
class DataFile {
 public:
  class CloseError : public std::runtime_error {
   public:
    explicit CloseError(const std::string& what) : std::runtime_error(what) {}
  };

  static bool Exists(const std::string& path);
  static void CreateDirectories(const std::string& path);

  // The whole file, refused (thrown) when it holds more than `maxBytes`. A
  // failure to close it after a complete read is reported in `closeError`
  // (the bytes are still returned).
  static std::vector<std::uint8_t> ReadAll(const std::string& path, std::size_t maxBytes,
                                           std::string* closeError = nullptr);

  // Renames `path` to "<path>.<tag>-<UTC time>" (with "-2", "-3"... when that
  // name is taken) and removes the oldest such files beyond `keep`. Returns
  // the new name; throws when the rename fails.
  static std::string MoveAside(const std::string& path, const std::string& tag, int keep);

  // Writes the bytes to TempPathFor(path), flushes them to the disk, then
  // renames the temporary file over `path`: a failed or interrupted write
  // leaves the previous file as it was.
  static void WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
  static std::string TempPathFor(const std::string& path) { return path + ".tmp"; }

  // Test seam: WriteAtomically stops once the temporary file is on the disk,
  // as if the process were killed just before the rename.
  static void SimulateKillBeforeRename(bool on);
  // Test seam: MoveAside fails as a refused rename would (root renames anything).
  static void SimulateMoveAsideFailure(bool on);
  static void Reset();
};

}  // namespace Platform
