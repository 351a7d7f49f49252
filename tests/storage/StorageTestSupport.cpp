/*
 * Gives the storage tests a uniquely named scratch folder that lasts as long as its PrivateDir
 * object, and helpers that move whole files as unchanged bytes.
 */
#include "StorageTestSupport.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace StorageTests {

PrivateDir::PrivateDir() {
  const std::filesystem::path base = std::filesystem::path(DASHERS_BINARY_DIR) / "test-artifacts";
  std::filesystem::create_directories(base);
  std::string pattern = (base / "storage-XXXXXX").string();
  // mkdtemp overwrites the six X in place, so pattern must be a writable buffer and holds the real
  // name only after the call.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed under " + base.string());
  _path = pattern;
}

PrivateDir::~PrivateDir() {
  std::error_code ec;
  // Gives the owner full rights back first, since a folder left read-only could not be emptied;
  // errors go to ec because a destructor must not throw.
  std::filesystem::permissions(_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(_path, ec);
}

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  // A file that cannot be opened yields an empty string, not an error.
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

}  // namespace StorageTests
