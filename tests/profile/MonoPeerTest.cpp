// The profile file against the real .NET binary formatter (Mono): a peer
// program compiled here, in an assembly named like our code library, reads
// what we write and writes what we read.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ProfileTestSupport.h"
#include "profile/PlayerDataFormatter.h"
#include "support/ProcessToken.h"

using namespace Profile;
namespace fs = std::filesystem;

namespace {

struct PeerCase {
  const char* name;
  PlayerData data;
  // Whether Mono's bytes must equal ours: not when the peer's text parsing
  // makes two members share one string object (empty strings are one object
  // in .NET), which the formatter then writes as a reference.
  bool sameBytes;
};

std::vector<PeerCase> Cases() {
  std::vector<PeerCase> cases;
  cases.push_back({"AllZero", PlayerData{}, true});
  cases.push_back({"Typical", ProfileTests::Typical(), true});
  {
    PlayerData d = ProfileTests::Typical();
    d.Name = "J\xC3\xBCrgen\xF0\x9F\x98\x80";                   // Jürgen and an emoji
    d.CurrentThemeId = "\xE3\x83\x86\xE3\x83\xBC\xE3\x83\x9E";  // katakana
    d.LevelTrackDatas = std::vector<Data::Levels::LevelTrackData>{};
    for (int i = 0; i < 9; ++i)  // capacity 16
      d.LevelTrackDatas->push_back(
          {i == 4 ? std::nullopt : std::optional<std::string>("\xC3\xA9tape_" + std::to_string(i)), i * 3});
    d.StatsData.reset();
    cases.push_back({"UnicodeNullsAndNineTracks", d, true});
  }
  {
    PlayerData d;
    d.Name = "";
    d.CurrentThemeId = "";
    d.LevelTrackDatas.emplace();
    d.StatsData = StatsData{0, 0};
    d.LastCancelTime = INT64_MIN;
    d.SoftCurrency = -5;
    cases.push_back({"EmptyStringsAndEmptyList", d, false});
  }
  return cases;
}

std::string Quote(const fs::path& p) { return std::string("'").append(p.string()).append("'"); }

// Runs a shell command, returning its exit status and standard output.
int Shell(const std::string& cmd, std::string* out = nullptr) {
  FILE* pipe = ::popen((cmd + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::array<char, 4096> buf{};
  std::string text;
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) text.append(buf.data(), n);
  int status = ::pclose(pipe);
  if (out) *out = std::move(text);
  return status;
}

class MonoPeer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (Shell("command -v mcs >/dev/null && command -v mono >/dev/null") != 0) return;
    s_dir = fs::path(DASHERS_BINARY_DIR) / "profile_peer" / TestSupport::ProcessToken();
    fs::create_directories(s_dir);
    // The assembly takes its name from the output file: Dashers, like our library.
    s_exe = s_dir / (std::string(PlayerDataFormatter::AssemblyName) + ".exe");
    std::string log;
    fs::path source = ProfileTests::SourceDir() / "tests/profile/peer/ProfilePeer.cs";
    if (Shell("mcs -nologo -out:" + Quote(s_exe) + " " + Quote(source), &log) != 0) s_compileError = log;
    // The newer build of the game, under the same assembly name.
    fs::create_directories(s_dir / "newer");
    s_newer = s_dir / "newer" / s_exe.filename();
    if (Shell("mcs -nologo -define:NEWER -out:" + Quote(s_newer) + " " + Quote(source), &log) != 0)
      s_compileError = log;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    if (!s_dir.empty()) fs::remove_all(s_dir, ec);
  }

  void SetUp() override {
    if (s_dir.empty())
      GTEST_SKIP() << "Mono is not installed (mcs and mono are needed for the .NET peer check; "
                      "./test.sh installs mono-mcs and mono-runtime)";
    ASSERT_TRUE(s_compileError.empty()) << "the peer program does not compile:\n" << s_compileError;
  }

  static std::string Mono(const std::string& args, int* status, const fs::path& exe = s_exe) {
    std::string out;
    *status = Shell("mono " + Quote(exe) + " " + args, &out);
    return out;
  }

  static inline fs::path s_dir;
  static inline fs::path s_exe;
  static inline fs::path s_newer;
  static inline std::string s_compileError;
};

TEST_F(MonoPeer, ReadsWhatWeWriteWithEveryMemberEqual) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    fs::path file = s_dir / (std::string("ours_") + c.name + ".dat");
    ProfileTests::WriteFile(file, PlayerDataFormatter().Serialize(c.data));
    int status;
    std::string dump = Mono("dump " + Quote(file), &status);
    ASSERT_EQ(status, 0) << dump;
    EXPECT_EQ(dump, ProfileTests::Dump(c.data));
  }
}

TEST_F(MonoPeer, WritesWhatWeReadBackEqual) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    fs::path recordText = s_dir / (std::string("record_") + c.name + ".txt");
    fs::path file = s_dir / (std::string("mono_") + c.name + ".dat");
    { std::ofstream(recordText) << ProfileTests::Dump(c.data); }
    int status;
    std::string out = Mono("write " + Quote(recordText) + " " + Quote(file), &status);
    ASSERT_EQ(status, 0) << out;
    auto bytes = ProfileTests::ReadFile(file);
    PlayerData back = PlayerDataFormatter().Deserialize(bytes);
    EXPECT_EQ(ProfileTests::Dump(back), ProfileTests::Dump(c.data));
    EXPECT_TRUE(back == c.data);
    if (c.sameBytes) {
      EXPECT_TRUE(bytes == PlayerDataFormatter().Serialize(c.data)) << "the layouts differ";
    }
  }
}

// A newer build's profile (members and a class this build does not know, a
// newer version) goes through this build's save and comes back to the newer
// build with all of it intact, and this build's change in it.
TEST_F(MonoPeer, ANewerBuildsMembersSurviveOurSave) {
  PlayerData known = ProfileTests::Typical();
  known.Version = 7;
  const std::string extras =
      "Title=s:" + std::string("4368616d70") +  // "Champ"
      "\nGems=-9000000000\nPet=s:636174,3,s:646f67\nBadges=3\nBadge=s:61\nBadge=null\nBadge=s:62\nStreak=12\n";
  fs::path recordText = s_dir / "record_newer.txt";
  fs::path theirs = s_dir / "newer_written.dat";
  fs::path ours = s_dir / "ours_after_newer.dat";
  { std::ofstream(recordText) << ProfileTests::Dump(known) << extras; }
  int status;
  std::string out = Mono("write " + Quote(recordText) + " " + Quote(theirs), &status, s_newer);
  ASSERT_EQ(status, 0) << out;
  PlayerData d = PlayerDataFormatter().Deserialize(ProfileTests::ReadFile(theirs));
  EXPECT_EQ(ProfileTests::Dump(d), ProfileTests::Dump(known));
  EXPECT_FALSE(d.Kept.empty());
  d.SoftCurrency = 4321;  // this build plays a match
  ProfileTests::WriteFile(ours, PlayerDataFormatter().Serialize(d));
  std::string dump = Mono("dump " + Quote(ours), &status, s_newer);
  ASSERT_EQ(status, 0) << dump;
  known.SoftCurrency = 4321;
  EXPECT_EQ(dump, ProfileTests::Dump(known) + extras);
}

}  // namespace
