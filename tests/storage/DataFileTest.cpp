// The data folder's file primitives against what can stand in the folder:
// planted links, FIFOs, failing flushes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "StorageTestSupport.h"
#include "platform/app/DataFile.h"

namespace {

namespace fs = std::filesystem;
using Platform::DataFile;
using StorageTests::ReadText;
using StorageTests::WriteText;

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

class DataFileTest : public ::testing::Test {
 protected:
  ~DataFileTest() override { DataFile::Reset(); }
  StorageTests::PrivateDir dir;
  fs::path Target() const { return dir.path() / "save.dat"; }
};

// A link planted under the temporary file's name, the old fixed one or the
// next random one, is never written through, and the saved file is a file.
TEST_F(DataFileTest, APlantedLinkAtATemporaryNameIsNeverWrittenThrough) {
  const fs::path victim = dir.path() / "victim.txt";
  WriteText(victim, "precious");
  fs::create_symlink(victim, Target().string() + ".tmp");
  fs::create_symlink(victim, DataFile::TempPrefixFor(Target().string()) + "aaaaaa");
  DataFile::SimulateTempSuffixes({"aaaaaa", "bbbbbb"});
  DataFile::WriteAtomically(Target().string(), Bytes("profile"));
  EXPECT_EQ(ReadText(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(Target()));
  EXPECT_EQ(ReadText(Target()), "profile");
  EXPECT_TRUE(fs::is_symlink(DataFile::TempPrefixFor(Target().string()) + "aaaaaa"));  // left alone
  EXPECT_FALSE(fs::exists(DataFile::TempPrefixFor(Target().string()) + "bbbbbb"));     // renamed away
}

TEST_F(DataFileTest, AFailedFlushOfTheFolderIsReported) {
  DataFile::SimulateFolderSyncFailure(true);
  try {
    DataFile::WriteAtomically(Target().string(), Bytes("x"));
    FAIL() << "the failed flush was not reported";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot flush the folder"), std::string::npos) << e.what();
  }
}

TEST_F(DataFileTest, StaleTemporaryFilesAreRemovedAndOnlyThose) {
  const std::string prefix = DataFile::TempPrefixFor(Target().string());
  const fs::path victim = dir.path() / "victim.txt";
  WriteText(victim, "precious");
  WriteText(prefix + "k3j4l5", "torn");
  fs::create_symlink(victim, prefix + "q1w2e3");
  WriteText(prefix + "toolongname", "not one of ours");
  WriteText(Target(), "kept");
  DataFile::RemoveStaleTemps(Target().string());
  EXPECT_FALSE(fs::exists(fs::symlink_status(prefix + "k3j4l5")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(prefix + "q1w2e3")));
  EXPECT_TRUE(fs::exists(prefix + "toolongname"));
  EXPECT_EQ(ReadText(victim), "precious");
  EXPECT_EQ(ReadText(Target()), "kept");
}

// A FIFO where a file is expected must neither block nor be read.
TEST_F(DataFileTest, ReadingAFifoIsRefusedAtOnce) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser's file system has no FIFOs";
#endif
  const fs::path fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::alarm(20);  // a blocking open would hang here: the alarm ends the program instead
  EXPECT_THROW(DataFile::ReadAll(fifo.string(), 1024), std::runtime_error);
  ::alarm(0);
}

}  // namespace
