/*
 * Feeds argument lists to the command-line parser and checks the exit code, the message and the
 * resulting options, then checks the fallback of the data directory. Parse builds the argument
 * array and catches standard error around the call. An empty exit code means the line was
 * accepted, a value means the program should end with it. Tests that read messages are skipped
 * where the stream can't be captured, while those that look only at codes and options run
 * everywhere.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataDirectory.h"
#include "support/PrivateFolder.h"

namespace {
namespace fs = std::filesystem;

// The options are worth reading only when the exit code is empty.
struct Parsed {
  std::optional<int> exitCode;
  std::string errors;
  App::CommandLine options;
};

// Parses the arguments as the binary would, catching what it prints on stderr.
Parsed Parse(std::vector<std::string> args) {
  // The parser expects the program's name in the first place. It goes in before the pointers are
  // taken, since inserting moves the strings.
  args.insert(args.begin(), "dashers");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  Parsed p;
  // Started just before the parse and ended just after it, so the text holds this one call's
  // output and nothing else.
  testing::internal::CaptureStderr();
  p.exitCode = p.options.Parse(static_cast<int>(argv.size()), argv.data());
  p.errors = testing::internal::GetCapturedStderr();
  return p;
}

// A refused command line and what its message must say.
struct Case {
  std::vector<std::string> args;
  const char* says;
};

// Under node the standard error stream cannot be captured through its file descriptor.
constexpr const char* kNoStderr = "under node the standard error stream cannot be captured";
constexpr bool StderrCaptured() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

TEST(CommandLineTest, OutOfRangeTimesSayWhatIsAllowed) {
  if (!StderrCaptured()) GTEST_SKIP() << kNoStderr;
  // Seconds must be above zero, while a screenshot may be taken at zero. A bad screenshot time is
  // reported as such even though the screenshot option it depends on is absent too.
  for (const Case& c :
       {Case{{"--seconds", "-1"}, "must be positive"}, Case{{"--seconds", "0"}, "must be positive"},
        Case{{"--seconds", "abc"}, "is not a number"}, Case{{"--screenshot-at", "-0.5"}, "must not be negative"},
        Case{{"--screenshot-at", "soon"}, "is not a number"}}) {
    Parsed p = Parse(c.args);
    ASSERT_TRUE(p.exitCode.has_value()) << c.args[1];
    EXPECT_NE(*p.exitCode, 0);
    EXPECT_NE(p.errors.find(c.says), std::string::npos) << p.errors;
    // A limit printed as a raw float, such as 3.40282e+38, would tell the player nothing.
    EXPECT_EQ(p.errors.find("e+"), std::string::npos) << p.errors;
    EXPECT_LT(p.errors.size(), 200u) << p.errors;
  }
  Parsed ok = Parse({"--seconds", "2.5", "--screenshot", "a.png", "--screenshot-at", "0"});
  EXPECT_FALSE(ok.exitCode.has_value()) << ok.errors;
  ASSERT_TRUE(ok.options.seconds.has_value());
  EXPECT_FLOAT_EQ(*ok.options.seconds, 2.5f);
}

TEST(CommandLineTest, MatchesAndTheirReport) {
  Parsed ok = Parse({"--matches", "20", "--report", "r.csv", "--seconds", "90"});
  EXPECT_FALSE(ok.exitCode.has_value()) << ok.errors;
  EXPECT_EQ(ok.options.matches, 20);
  EXPECT_EQ(ok.options.report, "r.csv");
  Parsed none = Parse({});
  EXPECT_EQ(none.options.matches, 0);
  EXPECT_TRUE(none.options.report.empty());
  // Zero is refused when given, so a match count of 0 in the options can only mean that none was
  // asked for.
  for (const char* bad : {"0", "-2", "many"}) {
    Parsed p = Parse({"--matches", bad});
    ASSERT_TRUE(p.exitCode.has_value()) << bad;
    EXPECT_NE(*p.exitCode, 0);
  }
}

// Each refusal names what is wrong and what is allowed; the limits themselves pass.
TEST(CommandLineTest, RefusedOptionsSayWhatIsWrongAndWhatIsAllowed) {
  if (!StderrCaptured()) GTEST_SKIP() << kNoStderr;
  for (const Case& c : {
           // The seed is an unsigned 32-bit number: 4294967295 is the largest, and the next case
           // is one above it.
           Case{{"--seed", "-5"}, "must be a whole number from 0 to 4294967295"},
           Case{{"--seed", "4294967296"}, "must be a whole number from 0 to 4294967295"},
           Case{{"--seed", "1.5"}, "must be a whole number from 0 to 4294967295"},
           Case{{"--data-dir", ""}, "--data-dir: must not be empty"},
           Case{{"--screenshot-at", "5"}, "--screenshot-at requires --screenshot"},
           Case{{"--soak-every", "5"}, "--soak-every requires --soak"},
           Case{{"--matches", "3", "--soak-every", "5"}, "--soak-every requires --soak"},
           Case{{"--report", "r.csv"}, "--report: needs headless matches: --headless, --matches N or --soak"},
           // A window someone plays would move the player's own profile.
           Case{{"--level", "3"}, "--level: in a window you play needs --data-dir"},
           Case{{"--level", "0", "--headless"}, "--level: Value 0 not in range 1 to 1000"},
           Case{{"--player", "expert"}, "--player: expert not in {skilled,novice,idle}"},
       }) {
    Parsed p = Parse(c.args);
    ASSERT_TRUE(p.exitCode.has_value()) << c.args[0];
    EXPECT_NE(*p.exitCode, 0) << c.args[0];
    EXPECT_NE(p.errors.find(c.says), std::string::npos) << p.errors;
  }
  // The counterparts of the refusals: limits that still pass, and options joined by what they
  // need. A level of 3 is refused alone but passes with headless play, autoplay or a data
  // directory.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--seed", "0"},
           {"--seed", "4294967295"},
           {"--data-dir", "d"},
           {"--screenshot", "a.png", "--screenshot-at", "5"},
           {"--soak", "--soak-every", "5"},
           {"--headless", "--report", "r.csv"},
           {"--soak", "--report", "r.csv"},
           {"--level", "3", "--headless"},
           {"--level", "1", "--matches", "2"},
           {"--level", "1000", "--soak"},
           {"--level", "3", "--autoplay"},
           {"--level", "3", "--data-dir", "d"},
       }) {
    Parsed p = Parse(args);
    // Printing the second argument is possible because each list here has at least two.
    EXPECT_FALSE(p.exitCode.has_value()) << args[0] << " " << args[1] << ": " << p.errors;
  }
  // Read back as a number too, since a signed 32-bit integer would turn it into -1.
  EXPECT_EQ(Parse({"--seed", "4294967295"}).options.seed, 4294967295u);
}

// A soak is a thousand matches unless told otherwise, sampled every hundred.
TEST(CommandLineTest, ASoakPlaysAThousandMatchesUnlessToldOtherwise) {
  Parsed soak = Parse({"--soak"});
  EXPECT_FALSE(soak.exitCode.has_value()) << soak.errors;
  EXPECT_TRUE(soak.options.soak);
  // The soak fills in the count itself: without it the default is 0.
  EXPECT_EQ(soak.options.matches, 1000);
  EXPECT_EQ(soak.options.soakEvery, 100);
  Parsed shorter = Parse({"--soak", "--matches", "20", "--soak-every", "5"});
  EXPECT_EQ(shorter.options.matches, 20);
  EXPECT_EQ(shorter.options.soakEvery, 5);
  EXPECT_EQ(Parse({"--matches", "20"}).options.soak, false);
  // A sampling interval of zero is refused and not taken as "never".
  Parsed bad = Parse({"--soak", "--soak-every", "0"});
  ASSERT_TRUE(bad.exitCode.has_value());
  EXPECT_NE(*bad.exitCode, 0);
}

// Each run gets a folder of its own that nobody else can read or have prepared.
TEST(DataDirectoryTest, AnUnusableFolderFallsBackToAFreshPrivateOneNamedInTheMessage) {
  // The fallback goes to the temporary folder: here one of this run's own.
  const fs::path temp = TestSupport::PrivateFolder() / "fallback-temp";
  // It has to exist, because the standard library reports an error for a temporary folder that is
  // no directory.
  fs::create_directories(temp);
  const char* oldTemp = std::getenv("TMPDIR");
  // Copied before the variable is changed, as setting it may invalidate the pointer. An unset
  // variable also gives an empty string here, so the guard keeps apart whether there was one.
  const std::string restore = oldTemp ? oldTemp : "";
  ::setenv("TMPDIR", temp.c_str(), 1);
  // Puts the variable back on every way out, including the early return of a failed ASSERT, so
  // later tests see the usual temporary folder.
  struct RestoreTemp {
    const std::string& value;
    bool had;
    ~RestoreTemp() { had ? ::setenv("TMPDIR", value.c_str(), 1) : ::unsetenv("TMPDIR"); }
  } restoreTemp{restore, oldTemp != nullptr};
  // Makes sure the redirection took hold before any folder is made.
  ASSERT_EQ(fs::temp_directory_path(), temp);
  std::string first, second, message1, message2;
  // The kernel runs /proc and lets nobody create a folder there, not even root, so the fallback is
  // certain to be taken.
  first = App::DataDirectory::Prepare("/proc/no-such-place", message1);
  second = App::DataDirectory::Prepare("/proc/no-such-place", message2);
  EXPECT_NE(first, second);
  for (const auto& [dir, message] : {std::pair{first, message1}, std::pair{second, message2}}) {
    // A name of its own each time: the game's prefix and a part chosen at random.
    const std::string name = fs::path(dir).filename().string();
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(name.rfind("dashers-", 0), 0u) << name;
    // Eight characters of prefix and six random ones: 14 in all.
    EXPECT_EQ(name.size(), std::string("dashers-").size() + 6) << name;
    EXPECT_EQ(fs::path(dir).parent_path(), fs::temp_directory_path());
    EXPECT_NE(message.find("Data directory unusable"), std::string::npos) << message;
    EXPECT_NE(message.find(dir), std::string::npos) << message;
    struct stat info {};
    // Unlike stat, this doesn't follow a symbolic link, so a link to a directory would fail the
    // next check.
    ASSERT_EQ(::lstat(dir.c_str(), &info), 0) << dir;
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Read, write and enter for the owner, nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << dir;
    EXPECT_EQ(info.st_uid, ::getuid());
    // Nothing in it but the data folder it made.
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(dir)) entries.push_back(e.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"Data"});
    fs::remove_all(dir);
  }
}

}  // namespace
