#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/analytics/AppEvents.h"
#include "platform/app/Application.h"
#include "platform/log/LogCapture.h"
#include "support/PrivateFolder.h"

namespace {

namespace fs = std::filesystem;
using Platform::AppEvents;

class AppEventsTest : public ::testing::Test {
 protected:
  AppEventsTest() {
    dir = TestSupport::PrivateFolder() /
          ("appevents-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Platform::Application::SetPersistentDataPath(dir.string());
  }
  ~AppEventsTest() override {
    AppEvents::Reset();
    fs::remove_all(dir);
  }
  std::string File() const { return Read(dir / "analytics.jsonl"); }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
};

// The keys are out of alphabetical order on purpose, so sorted output would fail. The line break
// inside the value must come out as a backslash and an n, or one event would span two lines.
TEST_F(AppEventsTest, EachEventIsOneJsonLineWithItsParametersInOrder) {
  AppEvents::Initialize();
  EXPECT_EQ(AppEvents::filePath(), (dir / "analytics.jsonl").string());
  AppEvents::LogEvent("level_start", {{"level_number", "1"}, {"a_key", "x"}});
  AppEvents::LogEvent("level_finish", {{"name", "say \"hi\"\\\n"}});
  EXPECT_EQ(File(),
            "{\"event\": \"level_start\", \"params\": {\"level_number\": \"1\", \"a_key\": \"x\"}}\n"
            "{\"event\": \"level_finish\", \"params\": {\"name\": \"say \\\"hi\\\"\\\\\\n\"}}\n");
}

TEST_F(AppEventsTest, ATornLastLineIsCutOffAtTheNextStart) {
  // The temporary stream closes at the end of this statement, so both the whole line and the
  // fragment are on disk before Initialize looks. Without the cut, event b would be glued to the
  // fragment.
  std::ofstream(dir / "analytics.jsonl", std::ios::binary) << "{\"event\": \"a\", \"params\": {}}\n{\"event\": \"le";
  Platform::LogCapture log;
  AppEvents::Initialize();
  AppEvents::LogEvent("b", {});
  EXPECT_EQ(File(), "{\"event\": \"a\", \"params\": {}}\n{\"event\": \"b\", \"params\": {}}\n");
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "torn line"), 1);
}

TEST_F(AppEventsTest, EventsBeforeInitializeOrToAnUnwritableFileAreDroppedWithAWarning) {
  Platform::LogCapture log;
  AppEvents::LogEvent("early", {});
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "before Initialize"), 1);
  EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
  // Opening a folder for writing fails for every user, even one whom file permissions would not
  // stop.
  fs::create_directories(dir / "analytics.jsonl");  // a folder where the file should be
  AppEvents::Initialize();
  AppEvents::LogEvent("late", {});
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "cannot append"), 1);
}

// A link in the file's place is neither appended to nor cut: its target
// stays as it was, whatever the link points at.
TEST_F(AppEventsTest, ALinkInTheFilesPlaceIsNeverFollowed) {
  const fs::path victim = dir / "victim.txt";
  std::ofstream(victim, std::ios::binary) << "line one\nno end";
  fs::create_symlink(victim, dir / "analytics.jsonl");
  Platform::LogCapture log;
  AppEvents::Initialize();
  AppEvents::LogEvent("level_start", {});
  EXPECT_EQ(Read(victim), "line one\nno end");
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "it is a link"), 1);
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "dropped"), 2);
}

TEST_F(AppEventsTest, AFifoInTheFilesPlaceNeverBlocks) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser's file system has no FIFOs";
#endif
  ASSERT_EQ(::mkfifo((dir / "analytics.jsonl").c_str(), 0600), 0);
  Platform::LogCapture log;
  ::alarm(20);  // a blocking open would hang: the alarm ends the program instead
  AppEvents::Initialize();
  AppEvents::LogEvent("level_start", {});
  ::alarm(0);
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "not a regular file"), 1);
}

// Only the torn tail is cut, found within a bounded read of the end; a file
// whose end holds no line break for longer than any line is left whole.
TEST_F(AppEventsTest, OnlyATornTailIsCutAndALongUnbrokenEndIsLeftAlone) {
  const std::string whole = "{\"event\": \"a\", \"params\": {}}\n";
  const std::string body = std::string(3 * AppEvents::MaxTornTail, 'x') + "\n" + whole;
  struct Case {
    const char* name;
    std::string stored;
    std::string after;  // the file after Initialize and one event
  } cases[] = {
      {"TornTailAfterABigFile", body + "{\"ev", body + whole},
      {"TornTailJustWithinTheBound", whole + std::string(AppEvents::MaxTornTail - 1, 'y'), whole + whole},
      {"NoLineBreakAtAll", std::string(AppEvents::MaxTornTail - 1, 'z'), whole},
      {"UnbrokenEndPastTheBound", body + std::string(AppEvents::MaxTornTail + 1, 'y'),
       body + std::string(AppEvents::MaxTornTail + 1, 'y')},
      {"WholeLines", body, body + whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir / "analytics.jsonl", std::ios::binary | std::ios::trunc) << c.stored;
    AppEvents::Initialize();
    AppEvents::LogEvent("a", {});
    EXPECT_TRUE(File() == c.after) << File().size() << " bytes, expected " << c.after.size();
    AppEvents::Reset();
  }
}

// A full disk (here: a file size limit) lets only part of a line through:
// the part is cut off again, so the next event starts a line of its own.
TEST_F(AppEventsTest, AShortAppendLeavesTheFileAsItWas) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser's file system has no file size limit";
#endif
  AppEvents::Initialize();
  AppEvents::LogEvent("first", {});
  const std::string before = File();
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = old;
  limited.rlim_cur = before.size() + 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  Platform::LogCapture log;
  AppEvents::LogEvent("second_event_that_does_not_fit", {{"k", "v"}});
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "dropped"), 1);
  EXPECT_EQ(File(), before);
  AppEvents::LogEvent("third", {});
  EXPECT_EQ(File(), before + "{\"event\": \"third\", \"params\": {}}\n");
}

}  // namespace
