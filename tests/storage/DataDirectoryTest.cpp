// Choosing the data folder: the write probe and a folder that can be read but
// not written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "StorageTestSupport.h"
#include "app/DataDirectory.h"
#include "platform/app/Application.h"
#include "platform/host/Engine.h"
#include "platform/host/HeadlessHost.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataFormatter.h"
#include "profile/PlayerProfile.h"

namespace {

namespace fs = std::filesystem;
using StorageTests::ReadText;
using StorageTests::WriteText;

// The link stands at the very name the probe uses. Prepare must still accept the folder, returning
// it with an empty message, and leave the link's target as it was.
TEST(DataDirectoryTest, TheWriteProbeNeverWritesThroughALink) {
  StorageTests::PrivateDir dir;
  fs::create_directories(dir.path() / "Data");
  const fs::path victim = dir.path() / "victim.txt";
  WriteText(victim, "precious");
  fs::create_symlink(victim, dir.path() / "Data" / ".write-test");
  std::string message;
  EXPECT_EQ(App::DataDirectory::Prepare(dir.path().string(), message), dir.path().string());
  EXPECT_EQ(message, "");
  EXPECT_EQ(ReadText(victim), "precious");
  for (const auto& e : fs::directory_iterator(dir.path() / "Data"))  // the probe cleaned up after itself
    EXPECT_EQ(e.path().filename(), ".write-test");
}

// Runs Prepare as a user who may read the folder but not write it (root
// writes anywhere, so the test drops to "nobody" in a child process).
std::pair<std::string, std::string> PrepareAsReader(const fs::path& dir) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    // The group has to be dropped first: once the user is no longer root, setgid would be refused.
    // A run that is not root keeps its own user.
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    std::string message;
    const std::string used = App::DataDirectory::Prepare(dir.string(), message);
    // The first newline separates the two parts, so the message may hold further newlines but the
    // path may not.
    const std::string text = used + "\n" + message;
    if (::write(out[1], text.data(), text.size()) < 0) ::_exit(4);
    ::_exit(0);
  }
  ::close(out[1]);
  std::string text;
  char buf[512];
  // The loop ends when the child exits, because the parent has closed its own write end; otherwise
  // read would wait forever. Reading before waitpid also keeps a child with a full pipe from
  // blocking.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Exit code 3 means the user could not be changed, 4 that the answer could not be written.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const auto nl = text.find('\n');
  // An empty pair stands for no answer, which the caller catches by checking the path.
  if (nl == std::string::npos) return {};
  return {text.substr(0, nl), text.substr(nl + 1)};
}

TEST(DataDirectoryTest, AReadOnlyFolderStillLoadsTheProfileAndTheRunSavesWhereTheMessageSays) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser has no other user to run as";
#endif
  StorageTests::PrivateDir dir;
  const fs::path data = dir.path() / "Data";
  fs::create_directories(data);
  Profile::PlayerData stored;
  stored.Name = "Reader";
  stored.VisualLevelIndex = 6;
  stored.SoftCurrency = 450;
  stored.Version = 1;
  const auto bytes = Profile::PlayerDataFormatter().Serialize(stored);
  WriteText(data / "PlayerData.dat", std::string(bytes.begin(), bytes.end()));
  using fs::perms;
  // Other users may enter and list both folders but not write, which is what the child meets after
  // giving up root.
  for (const fs::path& p : {dir.path(), data})
    fs::permissions(p,
                    perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec);
  fs::permissions(dir.path() / "Data", perms::owner_write, fs::perm_options::remove);
  if (::getuid() != 0) fs::permissions(data, perms::owner_write, fs::perm_options::remove);

  auto [used, message] = PrepareAsReader(dir.path());
  ASSERT_FALSE(used.empty());
  // Prepare has to fall back to another folder, and the profile must be readable from there.
  EXPECT_NE(used, dir.path().string());
  EXPECT_NE(message.find("progress cannot be saved there"), std::string::npos) << message;
  EXPECT_NE(message.find(used), std::string::npos) << message;  // it names where the run saves

  // The run loads the profile from there and saves there.
  const std::string previous = Platform::Application::persistentDataPath();
  Platform::Application::SetPersistentDataPath(used);
  {
    // The inner scope destroys the host and then the engine before the saved file is read, so a
    // save made on shutdown counts too.
    auto engine = std::make_unique<Platform::Engine>();
    Platform::HeadlessHost host(*engine);
    engine->Boot();
    EXPECT_EQ(Profile::PlayerProfile::Name(), "Reader");
    EXPECT_EQ(Profile::PlayerProfile::VisualLevelIndex(), 6);
    EXPECT_EQ(Profile::PlayerProfile::SoftCurrency(), 450);
    // 450 + 50 = 500, the amount expected in the fallback folder, while the original file keeps
    // its bytes.
    Profile::PlayerProfile::AddSoftCurrency(50);
    host.RunFrames(1);
  }
  Platform::Application::SetPersistentDataPath(previous);
  const std::string saved = ReadText(fs::path(used) / "Data" / "PlayerData.dat");
  EXPECT_EQ(
      Profile::PlayerDataFormatter().Deserialize(std::vector<std::uint8_t>(saved.begin(), saved.end())).SoftCurrency,
      500);
  EXPECT_EQ(ReadText(data / "PlayerData.dat"), std::string(bytes.begin(), bytes.end()));  // untouched
  std::error_code ec;
  // The error code overload does not throw, so a failed clean-up does not fail the test.
  fs::remove_all(used, ec);
}

}  // namespace
