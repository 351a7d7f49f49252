// The replay file: everything comes back, and a file that is damaged, of
// another format or of another build is refused with one line saying why,
// without reading past its end or believing a length it holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/BuildVersion.h"
#include "app/CommandLine.h"
#include "app/ReplayFile.h"
#include "app/ReplaySession.h"
#include "platform/app/Application.h"
#include "platform/host/Engine.h"
#include "platform/replay/InputJournal.h"
#include "support/ProcessToken.h"

namespace {
namespace fs = std::filesystem;
using App::Replay;

Replay Sample() {
  Replay r;
  r.buildVersion = App::BuildVersion();
  r.seed = 0xDEADBEEF;
  r.headless = true;
  r.autoplay = true;
  r.matches = 3;
  r.hasSeconds = true;
  r.seconds = 300.f;
  r.screenWidth = 390;
  r.screenHeight = 844;
  r.dpi = 326.f;
  r.safeArea[0] = 0.f;
  r.safeArea[1] = 34.f;
  r.safeArea[2] = 390.f;
  r.safeArea[3] = 766.f;
  r.dataFiles = {{"Data/PlayerData.dat", {0, 1, 2, 255, 254}}, {"remote_config.json", {'{', '}'}}};
  r.frames = 1000;
  r.stream = {0xAA, 0x55, 0x00, 0xFF, 0x12};
  r.checks = {{240, 1, 2, 3, 4}, {480, 5, 6, 7, 8}, {720, 9, 10, 11, 12}, {960, 13, 14, 15, 16}};
  return r;
}

// The bytes with the checksum made right again: the decoder's own bounds are what is tested.
void Reseal(std::vector<std::uint8_t>& b) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i + 4 < b.size(); ++i) {
    crc ^= b[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc = ~crc;
  for (int i = 0; i < 4; ++i) b[b.size() - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// Offsets in the sample's bytes (magic 8, format 2, version text, seed 4,
// flags 1, matches 4, seconds 4, screen 8, dpi 4, safe area 16, file count 1).
std::size_t FirstFileNameAt(const Replay& r) {
  return 8 + 2 + 1 + r.buildVersion.size() + 4 + 1 + 4 + 4 + 8 + 4 + 16 + 1;
}

TEST(ReplayFileTest, EverythingComesBack) {
  const Replay r = Sample();
  Replay back;
  std::string why;
  ASSERT_TRUE(Replay::Decode(r.Encode(), back, why)) << why;
  EXPECT_EQ(back.buildVersion, r.buildVersion);
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.headless, r.headless);
  EXPECT_EQ(back.autoplay, r.autoplay);
  EXPECT_EQ(back.matches, r.matches);
  EXPECT_EQ(back.hasSeconds, r.hasSeconds);
  EXPECT_EQ(back.seconds, r.seconds);
  EXPECT_EQ(back.screenWidth, r.screenWidth);
  EXPECT_EQ(back.screenHeight, r.screenHeight);
  EXPECT_EQ(back.dpi, r.dpi);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(back.safeArea[i], r.safeArea[i]);
  ASSERT_EQ(back.dataFiles.size(), 2u);
  EXPECT_EQ(back.dataFiles[0].name, "Data/PlayerData.dat");
  EXPECT_EQ(back.dataFiles[0].bytes, r.dataFiles[0].bytes);
  EXPECT_EQ(back.dataFiles[1].name, "remote_config.json");
  EXPECT_EQ(back.frames, r.frames);
  EXPECT_EQ(back.stream, r.stream);
  EXPECT_EQ(back.checks, r.checks);
}

TEST(ReplayFileTest, DamagedFilesAreRefusedWithTheirReason) {
  const Replay sample = Sample();
  const std::vector<std::uint8_t> good = sample.Encode();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "not a replay file"});
  cases.push_back({"another magic", good, "not a replay file"});
  cases.back().bytes[0] = 'X';
  cases.push_back({"another format", good, "a replay of format 2; this build reads format 1"});
  cases.back().bytes[8] = 2;
  cases.push_back({"one flipped bit", good, "damaged: the checksum does not match"});
  cases.back().bytes[good.size() / 2] ^= 0x10;
  cases.push_back({"one byte more", good, "damaged: the checksum does not match"});
  cases.back().bytes.push_back(0);
  // Sealed again after the damage: the decoder's bounds must hold on their own.
  const std::size_t name = FirstFileNameAt(sample);
  cases.push_back({"a name out of the data folder", good, "damaged: a data file's name"});
  cases.back().bytes[name + 1] = '.';
  cases.back().bytes[name + 2] = '.';
  cases.back().bytes[name + 3] = '/';
  cases.push_back({"a data file's length past the end", good, "damaged: the data file Data/PlayerData.dat"});
  cases.back().bytes[name + 1 + 19 + 3] = 0x7F;  // the length's top byte
  cases.push_back({"more files than a replay keeps", good, "damaged: too many data files"});
  cases.back().bytes[name - 1] = 200;
  cases.push_back({"no screen", good, "damaged: the header holds values no recording makes"});
  cases.back().bytes[name - 1 - 16 - 4 - 8 + 0] = 0;
  cases.back().bytes[name - 1 - 16 - 4 - 8 + 1] = 0;
  for (std::size_t i = 5; i < cases.size(); ++i) Reseal(cases[i].bytes);
  for (const Case& c : cases) {
    Replay out;
    std::string why;
    EXPECT_FALSE(Replay::Decode(c.bytes, out, why)) << c.what;
    EXPECT_EQ(why, c.reason) << c.what;
  }
}

// Every shorter length, and every byte changed (sealed again or not): refused,
// never a crash or a read past the end (the sanitizers watch), and a sealed
// change that decodes keeps within the bounds.
TEST(ReplayFileTest, EveryCutAndEveryChangedByteIsHandled) {
  const std::vector<std::uint8_t> good = Sample().Encode();
  for (std::size_t n = 0; n < good.size(); ++n) {
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    Replay out;
    std::string why;
    EXPECT_FALSE(Replay::Decode(cut, out, why)) << "cut to " << n;
    EXPECT_FALSE(why.empty());
  }
  int decoded = 0;
  for (std::size_t i = 0; i + 4 < good.size(); ++i) {
    for (std::uint8_t v : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x80}}) {
      std::vector<std::uint8_t> b = good;
      if (b[i] == v) continue;
      b[i] = v;
      Replay out;
      std::string why;
      EXPECT_FALSE(Replay::Decode(b, out, why)) << "byte " << i << " unsealed";
      Reseal(b);
      if (Replay::Decode(b, out, why)) {
        ++decoded;
        EXPECT_LE(out.stream.size(), Replay::kMaxFileBytes);
        EXPECT_LE(out.dataFiles.size(), Replay::kMaxDataFiles);
        EXPECT_LE(out.checks.size(), out.frames / 240 + 1);
      } else {
        EXPECT_FALSE(why.empty()) << "byte " << i;
      }
    }
  }
  EXPECT_GT(decoded, 0);  // a changed seed or check value still reads: the checks judge those
}

TEST(ReplayFileTest, AReplayOfAnotherBuildIsRefusedByName) {
  const fs::path dir = fs::temp_directory_path() / ("dashers-replayfile-" + TestSupport::ProcessToken());
  fs::create_directories(dir);
  Replay r = Sample();
  r.buildVersion = "0123456789ab";
  std::string why;
  ASSERT_TRUE(r.Save((dir / "foreign.replay").string(), why)) << why;
  Replay out;
  EXPECT_FALSE(Replay::Load((dir / "foreign.replay").string(), out, why));
  EXPECT_EQ(why, std::string("recorded by build 0123456789ab; this is build ") + App::BuildVersion() +
                     ", and a replay plays back only on the build that recorded it");
  r.buildVersion = App::BuildVersion();
  ASSERT_TRUE(r.Save((dir / "own.replay").string(), why)) << why;
  EXPECT_TRUE(Replay::Load((dir / "own.replay").string(), out, why)) << why;
  EXPECT_FALSE(Replay::Load((dir / "missing.replay").string(), out, why));
  EXPECT_EQ(why, "cannot read " + (dir / "missing.replay").string());
  fs::remove_all(dir);
}

}  // namespace

namespace {

// The page's download is the run up to a match's end: it keeps the checks of
// the beat before that end and the one at the end itself, not those of other
// matches' ends, so it stays within the bound a reader holds a file to.
TEST(ReplayFileTest, AReplayCutAtAMatchsEndKeepsTheBeatsChecksAndItsOwnEnd) {
  Platform::Application::SetPersistentDataPath(
      (fs::path(DASHERS_BINARY_DIR) / "artifacts" / ("replay-cut-" + TestSupport::ProcessToken())).string());
  Platform::Engine engine;
  engine.Boot();
  App::ReplaySession session;
  App::CommandLine options;
  options.seed = 7;
  session.StartRecording(options, {true, true, 0.f, 3});
  std::uint32_t cutFrames = 0;
  std::size_t cutBits = 0;
  for (int frame = 1; frame <= 700; ++frame) {
    // Three matches end, at frames 100, 300 and 500; the replay offered is cut at the last.
    if (frame == 100 || frame == 300 || frame == 500) Platform::InputJournal::CheckAtFrameEnd();
    engine.Frame(1.f / 60.f);
    if (frame == 500) {
      cutFrames = Platform::InputJournal::frames();
      cutBits = Platform::InputJournal::streamBits();
    }
  }
  ASSERT_EQ(cutFrames, 500u);
  const std::vector<std::uint8_t> bytes = session.EncodeUpTo(cutFrames, cutBits);
  Platform::InputJournal::Stop();
  Replay back;
  std::string why;
  ASSERT_TRUE(Replay::Decode(bytes, back, why)) << why;
  EXPECT_EQ(back.frames, 500u);
  std::string frames;
  for (const auto& c : back.checks) frames += std::to_string(c.frame) + " ";
  EXPECT_EQ(frames, "240 480 500 ");
}

}  // namespace
