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

  // Writes the bytes to a temporary file beside `path`, made fresh under a
  // random name (never an existing file or link), flushes it to the disk,
  // renames it over `path` and flushes the folder: a failed or interrupted
  // write leaves the previous file as it was. Every failure is reported.
  static void WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
  // Temporary files of `path` are named this prefix and six random characters.
  static std::string TempPrefixFor(const std::string& path) { return path + ".tmp-"; }
  // Removes the temporary files an interrupted write of `path` left behind
  // (links among them are removed, never followed).
  static void RemoveStaleTemps(const std::string& path);

  // The one way a kept file is saved: written atomically, then handed to the
  // platform's persistent storage where it has one of its own (the browser's).
  static void Store(const std::string& path, std::span<const std::uint8_t> bytes);

  // Test seam: WriteAtomically stops once the temporary file is on the disk,
  // as if the process were killed just before the rename.
  static void SimulateKillBeforeRename(bool on);
  // Test seam: the next temporary files get these six-character suffixes, in
  // order, instead of random ones (so a test can plant something in the way).
  static void SimulateTempSuffixes(std::vector<std::string> suffixes);
  // Test seam: the flush of the folder after the rename fails as a failing
  // disk would (a real one cannot be made to fail on demand).
  static void SimulateFolderSyncFailure(bool on);
  // Test seam: MoveAside fails as a refused rename would (root renames anything).
  static void SimulateMoveAsideFailure(bool on);
  static void Reset();
};

}  // namespace Platform
