#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
  std::string File() const {
    std::ifstream in(dir / "analytics.jsonl", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
};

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
  fs::create_directories(dir / "analytics.jsonl");  // a folder where the file should be
  AppEvents::Initialize();
  AppEvents::LogEvent("late", {});
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "cannot append"), 1);
}

}  // namespace
