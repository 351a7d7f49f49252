#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace StorageTests {

// A folder of this run's own (made with mkdtemp in the build tree), removed
// with everything in it when the test ends.
class PrivateDir {
 public:
  PrivateDir();
  ~PrivateDir();
  PrivateDir(const PrivateDir&) = delete;
  PrivateDir& operator=(const PrivateDir&) = delete;
  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

std::string ReadText(const std::filesystem::path& p);
void WriteText(const std::filesystem::path& p, const std::string& text);

}  // namespace StorageTests
