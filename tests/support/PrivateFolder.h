#pragma once
#include <filesystem>
#include <string>

namespace TestSupport {

// A folder of this test program's own run, made empty on first use and
// removed when the program ends. Files a test writes go here, never under a
// fixed name in the shared temporary folder, where two runs (or two cases
// run at once) would trample each other.
const std::filesystem::path& PrivateFolder();

// Writes `text` to the file `name` in the private folder; returns its path.
std::string WritePrivateFile(const std::string& name, const std::string& text);

}  // namespace TestSupport
