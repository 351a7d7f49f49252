/*
 * Supplies the fixtures for profile tests: a filled-in record, a text dump of any record,
 * whole-file byte reads and writes, and a scratch directory. Dump turns each member into a line of
 * text, with Str encoding the optional strings, so two records can be compared as plain strings.
 * The file helpers throw when a stream fails instead of returning partial results. TempDir owns
 * its directory from constructor to destructor.
 */
#include "ProfileTestSupport.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/ProcessToken.h"

namespace ProfileTests {
namespace {

// Hex keeps control bytes and line breaks in a string from disturbing the line format. "ab"
// becomes s:6162, while an absent string becomes null; the s: prefix keeps the two apart.
std::string Str(const std::optional<std::string>& s) {
  if (!s) return "null";
  static const char* hex = "0123456789abcdef";
  std::string out = "s:";
  // The bytes must be unsigned: a negative char would make c >> 4 a negative index into the digit
  // table.
  for (unsigned char c : *s) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

}  // namespace

std::string Dump(const Profile::PlayerData& d) {
  std::string o;
  auto line = [&o](const char* k, const std::string& v) { o += std::string(k) + "=" + v + "\n"; };
  auto b = [](bool v) { return std::string(v ? "1" : "0"); };
  line("Name", Str(d.Name));
  line("VisualLevelIndex", std::to_string(d.VisualLevelIndex));
  line("CurrentLevelIndex", std::to_string(d.CurrentLevelIndex));
  line("CurrentLevelIsRandom", b(d.CurrentLevelIsRandom));
  // An absent list prints null and an empty one prints 0, so the two states stay distinct in a
  // comparison.
  if (!d.LevelTrackDatas) {
    line("LevelTrackDatas", "null");
  } else {
    line("LevelTrackDatas", std::to_string(d.LevelTrackDatas->size()));
    for (const auto& t : *d.LevelTrackDatas) line("Track", Str(t.LevelId) + "," + std::to_string(t.PassageCount));
  }
  line("CurrentThemeId", Str(d.CurrentThemeId));
  line("LeftLevelsToChangeTheme", std::to_string(d.LeftLevelsToChangeTheme));
  line("SoftCurrency", std::to_string(d.SoftCurrency));
  line("RateUsDeniedCompletely", b(d.RateUsDeniedCompletely));
  line("RateUsFirstCancel", b(d.RateUsFirstCancel));
  line("RateUsSecondCancel", b(d.RateUsSecondCancel));
  line("RateUsSessionPlays", std::to_string(d.RateUsSessionPlays));
  line("LastCancelTime", std::to_string(d.LastCancelTime));
  line("HasNoAds", b(d.HasNoAds));
  line("TotalSessionsPlayed", std::to_string(d.TotalSessionsPlayed));
  line("SoundDisabled", b(d.SoundDisabled));
  line("VibrationDisabled", b(d.VibrationDisabled));
  line("StatsData", d.StatsData ? std::to_string(d.StatsData->Kills) + "," + std::to_string(d.StatsData->BestKills)
                                : std::string("null"));
  line("ShouldStartBigger", b(d.ShouldStartBigger));
  line("Version", std::to_string(d.Version));
  return o;
}

Profile::PlayerData Typical() {
  Profile::PlayerData d;
  d.Name = "Runner";
  d.VisualLevelIndex = 7;
  d.CurrentLevelIndex = 3;
  d.CurrentLevelIsRandom = true;
  // Dump prints this as a count of 3, then one Track line per element in list order.
  d.LevelTrackDatas = std::vector<Data::Levels::LevelTrackData>{{"level_01", 4}, {"level_02", 1}, {"level_03", 2}};
  d.CurrentThemeId = "desert";
  d.LeftLevelsToChangeTheme = 1;
  d.SoftCurrency = 1234;
  d.RateUsDeniedCompletely = true;
  d.RateUsFirstCancel = true;
  d.RateUsSecondCancel = true;
  d.RateUsSessionPlays = 9;
  d.LastCancelTime = 638400000000000000LL;
  d.HasNoAds = true;
  d.TotalSessionsPlayed = 42;
  d.SoundDisabled = true;
  d.VibrationDisabled = true;
  d.StatsData = Profile::StatsData{5, 11};
  d.ShouldStartBigger = true;
  d.Version = 1;
  return d;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + p.string());
  // Stream buffer iterators take the raw bytes; formatted extraction would skip whitespace bytes.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also ends up here, since writing to a failed stream leaves it failed.
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

std::filesystem::path SourceDir() { return DASHERS_SOURCE_DIR; }

TempDir::TempDir() {
  // The serial separates directories within one process and the token goes into the name beside
  // it; atomic keeps the numbers unique across threads.
  static std::atomic<int> serial{0};
  _path = std::filesystem::temp_directory_path() /
          ("dashers_profile_" + TestSupport::ProcessToken() + "_" + std::to_string(serial++));
  // Clears anything left under the same name, so the directory starts empty.
  std::filesystem::remove_all(_path);
  std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
  // The error_code overload reports failure without throwing a filesystem error; an exception
  // leaving a destructor would end the program.
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

}  // namespace ProfileTests
