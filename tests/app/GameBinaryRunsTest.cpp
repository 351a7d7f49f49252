// The game binary as a newcomer meets it: runs nobody plays keep away from the
// player's own profile, a machine without a display is a normal case, and a
// file asked for that cannot be written stops the run at once.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

struct BinaryRun {
  int exitCode = -1;
  std::string output;
  fs::path dir;   // the test's own folder
  fs::path home;  // HOME and XDG_DATA_HOME point in here
};

// Runs the binary in a folder of its own, without a display unless `env`
// names one, with HOME, XDG_DATA_HOME and TMPDIR inside that folder.
BinaryRun RunBinary(const std::string& name, const std::string& args, const std::string& env = "") {
  BinaryRun run;
  run.dir = fs::path(DASHERS_BINARY_DIR) / "artifacts" / ("game-runs-" + name);
  fs::remove_all(run.dir);
  run.home = run.dir / "home";
  fs::create_directories(run.home);
  fs::create_directories(run.dir / "tmp");
  const fs::path out = run.dir / "output.txt";
  const std::string cmd =
      "cd " + run.dir.string() + " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME=" + run.home.string() +
      " XDG_DATA_HOME=" + (run.home / "share").string() + " TMPDIR=" + (run.dir / "tmp").string() + " " + env +
      " timeout 120 " + DASHERS_BINARY_DIR + "/src/app/dashers " + args + " > " + out.string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream o(out);
  run.output.assign(std::istreambuf_iterator<char>(o), {});
  return run;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(GameBinaryRunsTest, AFileAskedForThatCannotBeWrittenStopsTheRunAndMakesNoFolder) {
  struct Case {
    const char* name;
    const char* option;
    const char* says;
  };
  for (const Case& c : {Case{"report", "--headless --report", "Cannot write the report file"},
                        Case{"screenshot", "--headless --screenshot", "Cannot write the screenshot"},
                        Case{"trace", "--headless --trace", "Cannot write the trace file"}}) {
    const fs::path target = fs::path(DASHERS_BINARY_DIR) / "artifacts" / ("game-runs-bad-" + std::string(c.name)) /
                            "missing" / "deeper" / "file";
    const BinaryRun run = RunBinary(std::string("bad-") + c.name,
                                    std::string(c.option) + " " + target.string() + " --data-dir data --seconds 2");
    EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(target.string()), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(run.dir / "missing")) << c.name << " made a folder";
    EXPECT_EQ(run.output.find("Match 1"), std::string::npos) << c.name << " played anyway: " << run.output;
  }
}

// The player's own folder (under HOME) is never made nor touched; the private
// folder the run names holds what it played.
TEST(GameBinaryRunsTest, ARunNobodyPlaysKeepsItsProfileInAPrivateFolderItNames) {
  struct Case {
    const char* name;
    const char* args;
  };
  for (const Case& c :
       {Case{"headless", "--headless --seconds 2"}, Case{"matches", "--matches 1 --seconds 2"},
        Case{"soak", "--soak --matches 1 --soak-every 1 --seconds 2"}, Case{"autoplay", "--autoplay --seconds 2"}}) {
    const BinaryRun run = RunBinary(std::string("private-") + c.name, c.args);
    // A soak of one match has one sample: its verdict (exit 1) is not what this checks.
    ASSERT_TRUE(run.exitCode == 0 || (c.name == std::string("soak") && run.exitCode == 1))
        << c.name << ": " << run.output;
    EXPECT_FALSE(fs::exists(run.home / "share" / "dashers")) << c.name;
    EXPECT_FALSE(fs::exists(run.home / ".local")) << c.name;
    const std::string says = "keeps its profile in the private folder ";
    const std::size_t at = run.output.find(says);
    ASSERT_NE(at, std::string::npos) << c.name << ": " << run.output;
    const std::size_t from = at + says.size();
    const fs::path own = run.output.substr(from, run.output.find(',', from) - from);
    EXPECT_EQ(own.parent_path(), run.dir / "tmp") << c.name;
    EXPECT_TRUE(fs::exists(own / "Data" / "PlayerData.dat")) << c.name << ": " << own;
  }
  // A folder named on the command line is used, and no private one is made.
  const BinaryRun named = RunBinary("private-named", "--headless --seconds 2 --data-dir mine");
  ASSERT_EQ(named.exitCode, 0) << named.output;
  EXPECT_EQ(named.output.find("private folder"), std::string::npos) << named.output;
  EXPECT_TRUE(fs::exists(named.dir / "mine" / "Data" / "PlayerData.dat"));
  EXPECT_TRUE(fs::is_empty(named.dir / "tmp"));
}

// Without a display, as a newcomer starts it: told once, as news rather than
// an error, and the match is played to its result.
TEST(GameBinaryRunsTest, WithoutADisplayNothingReadsAsAnErrorAndTheMatchReachesItsResult) {
  const BinaryRun run = RunBinary("no-display", "--seed 3");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Count(run.output, "No display available"), 1) << run.output;
  EXPECT_EQ(Lower(run.output).find("error"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("ALSA"), std::string::npos) << run.output;
  const std::size_t line = run.output.find("Match 1: level 1, ");
  ASSERT_NE(line, std::string::npos) << run.output;
  const std::string result = run.output.substr(line + 18, 4);
  EXPECT_TRUE(result == "win " || result == "win," || result == "lose") << run.output;
  EXPECT_FALSE(fs::exists(run.home / "share" / "dashers"));
}

// A display that is named but cannot be opened is what the message blames.
TEST(GameBinaryRunsTest, ADisplayThatCannotBeOpenedIsNamedAsTheCause) {
  const BinaryRun run = RunBinary("bad-display", "--seconds 2", "DISPLAY=:4711");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("the display :4711 (DISPLAY) cannot be opened"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("offscreen"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("XDG_RUNTIME_DIR"), std::string::npos) << run.output;
}

}  // namespace
