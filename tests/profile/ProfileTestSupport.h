#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "profile/PlayerData.h"

namespace ProfileTests {

// Text form of a record, one "Member=value" line per member (the same form the
// .NET peer prints), so mismatches show as readable diffs.
std::string Dump(const Profile::PlayerData& d);

// A record that sets every member to something other than its zero value.
Profile::PlayerData Typical();

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes);
std::filesystem::path SourceDir();

// A fresh directory under the system temp folder, removed on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace ProfileTests
