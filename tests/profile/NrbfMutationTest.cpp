// Seeded mutations of valid profile files through the reader, under the
// sanitizers of the test build: every input is either a record or a format
// error, and an accepted record writes and reads back unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "ProfileTestSupport.h"
#include "profile/PlayerDataFormatter.h"
#include "profile/nrbf/NrbfError.h"

using namespace Profile;

namespace {

std::vector<std::vector<std::uint8_t>> Seeds() {
  std::vector<std::vector<std::uint8_t>> seeds;
  for (const auto& e : std::filesystem::directory_iterator(ProfileTests::SourceDir() / "tests/fuzz/corpus/nrbf"))
    seeds.push_back(ProfileTests::ReadFile(e.path()));
  seeds.push_back(ProfileTests::ReadFile(ProfileTests::SourceDir() / "tests/profile/data/mono_typical.dat"));
  seeds.push_back(PlayerDataFormatter().Serialize(ProfileTests::Typical()));
  return seeds;
}

void Mutate(std::vector<std::uint8_t>& b, std::mt19937& rng) {
  auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  static const std::int32_t interesting[] = {0, 1, -1, 2, 255, 256, 0x7F, 0x80, 0x7FFFFFFF, INT32_MIN, 1 << 20, -8};
  int edits = 1 + static_cast<int>(pick(4));
  for (int e = 0; e < edits && !b.empty(); ++e) {
    switch (pick(6)) {
      case 0: b[pick(b.size())] ^= static_cast<std::uint8_t>(1u << pick(8)); break;
      case 1: b[pick(b.size())] = static_cast<std::uint8_t>(pick(256)); break;
      case 2: {  // a boundary 32-bit value over any four bytes
        if (b.size() < 4) break;
        std::size_t at = pick(b.size() - 3);
        auto v = static_cast<std::uint32_t>(interesting[pick(std::size(interesting))]);
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        break;
      }
      case 3: b.erase(b.begin() + static_cast<std::ptrdiff_t>(pick(b.size()))); break;
      case 4:
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(pick(b.size())), static_cast<std::uint8_t>(pick(256)));
        break;
      case 5: {  // copy a run of bytes elsewhere (duplicates records and ids)
        std::size_t from = pick(b.size()), len = 1 + pick(std::min<std::size_t>(64, b.size() - from));
        std::vector<std::uint8_t> run(b.begin() + static_cast<std::ptrdiff_t>(from),
                                      b.begin() + static_cast<std::ptrdiff_t>(from + len));
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(pick(b.size())), run.begin(), run.end());
        break;
      }
    }
  }
}

TEST(NrbfMutation, MutatedFilesAreRecordsOrFormatErrors) {
  auto seeds = Seeds();
  ASSERT_GE(seeds.size(), 3u);
  std::mt19937 rng(20240611);
  PlayerDataFormatter f;
  int accepted = 0, refused = 0;
  for (int i = 0; i < 20000; ++i) {
    auto bytes = seeds[static_cast<std::size_t>(i) % seeds.size()];
    Mutate(bytes, rng);
    try {
      PlayerData d = f.Deserialize(bytes);
      ++accepted;
      ASSERT_TRUE(f.Deserialize(f.Serialize(d)) == d) << "mutation " << i;
    } catch (const Nrbf::NrbfError&) {
      ++refused;
    }
  }
  // Both outcomes occur: the mutations reach past the first checks.
  EXPECT_GT(accepted, 100);
  EXPECT_GT(refused, 100);
}

}  // namespace
