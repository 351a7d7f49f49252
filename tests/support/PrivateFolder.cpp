/*
 * Keeps one scratch folder per process in a function-local static, which ties its removal to
 * normal program exit.
 */
#include "support/PrivateFolder.h"

#include <fstream>
#include <system_error>

#include "support/ProcessToken.h"

namespace TestSupport {
namespace {
struct Folder {
  Folder() : path(std::filesystem::temp_directory_path() / ("dashers-run-" + ProcessToken())) {
    std::error_code ec;
    // Clearing leftovers may fail quietly, but the creation below throws, so a missing folder
    // shows up at once.
    std::filesystem::remove_all(path, ec);
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};
}  // namespace

const std::filesystem::path& PrivateFolder() {
  static const Folder folder;
  return folder.path;
}

std::string WritePrivateFile(const std::string& name, const std::string& text) {
  const std::filesystem::path path = PrivateFolder() / name;
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  return path.string();
}

}  // namespace TestSupport
