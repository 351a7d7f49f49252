// Damaged fonts never reach the rasteriser: the check refuses them, and the
// UI falls back to the next copy of the font, the built-in one last.
#include <gtest/gtest.h>
#include <imgui.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "platform/log/LogCapture.h"
#include "platform/ui/FontCheck.h"
#include "platform/ui/FontSubset.h"
#include "platform/ui/UiFonts.h"

namespace {

namespace fs = std::filesystem;
using Platform::FontCheck;

std::vector<std::uint8_t> SystemFont(const char* name) {
  std::ifstream in(fs::path("/usr/share/fonts/truetype/dejavu") / name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t Be32(const std::vector<std::uint8_t>& f, std::size_t at) {
  return (std::uint32_t{f[at]} << 24) | (std::uint32_t{f[at + 1]} << 16) | (std::uint32_t{f[at + 2]} << 8) | f[at + 3];
}
// Offset of a table of the font.
std::size_t TableAt(const std::vector<std::uint8_t>& f, const char* tag) {
  const std::size_t n = (std::size_t{f[4]} << 8) | f[5];
  for (std::size_t i = 0; i < n; ++i)
    if (std::equal(tag, tag + 4, f.begin() + 12 + 16 * i)) return Be32(f, 12 + 16 * i + 8);
  return 0;
}

// Builds an ImGui atlas from the bytes (what would crash on a damaged font).
void Bake(const std::vector<std::uint8_t>& bytes) {
  ImFontAtlas atlas;
  ImFontConfig cfg;
  cfg.FontDataOwnedByAtlas = false;
  atlas.AddFontFromMemoryTTF(const_cast<std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), 24.f, &cfg);
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
}

// The faces as the desktop finds them and as the browser page carries them
// (cut down to the characters the UI draws).
TEST(FontCheckTest, TheShippedFacesPass) {
  const Platform::CodePointRange drawn[] = {{0x20, 0xFF}};
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    auto font = SystemFont(name);
    ASSERT_FALSE(font.empty()) << name;
    EXPECT_EQ(FontCheck::Problem(font), "") << name;
    std::string error;
    auto cut = Platform::SubsetTrueType(font, drawn, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(FontCheck::Problem(cut), "") << name << " cut for the page";
  }
}

TEST(FontCheckTest, DamagedFontsAreRefusedWithTheReason) {
  const auto good = SystemFont("DejaVuSans.ttf");
  ASSERT_FALSE(good.empty());
  const std::size_t head = TableAt(good, "head"), hhea = TableAt(good, "hhea");
  const std::size_t loca = TableAt(good, "loca"), cmap = TableAt(good, "cmap");
  std::mt19937 rng(7);
  std::vector<std::uint8_t> random(good.size());
  for (auto& b : random) b = static_cast<std::uint8_t>(rng());
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* reason;
  } cases[] = {
      {"Empty", [](auto& f) { f.clear(); }, "outside the file"},
      {"Truncated", [](auto& f) { f.resize(f.size() / 2); }, "outside the file"},
      {"Random", [&](auto& f) { f = random; }, "not a TrueType font"},
      {"TableCountTooLarge", [](auto& f) { f[4] = 0x7F; }, "outside the file"},
      {"ZeroUnitsPerEm", [&](auto& f) { f[head + 18] = f[head + 19] = 0; }, "units per em"},
      {"BadLocationFormat", [&](auto& f) { f[head + 51] = 7; }, "location format"},
      {"NoLineHeight", [&](auto& f) { f[hhea + 4] = f[hhea + 5] = f[hhea + 6] = f[hhea + 7] = 0; }, "line height"},
      {"MoreMetricsThanGlyphs", [&](auto& f) { f[hhea + 34] = f[hhea + 35] = 0xFF; }, "horizontal metrics"},
      {"GlyphLocationsOutOfOrder", [&](auto& f) { f[loca + 8] = 0xFF; }, "glyph locations"},
      {"UnsupportedCharacterMap",
       [&](auto& f) {
         // The Unicode subtable the directory names last is the one used.
         const std::size_t n = (std::size_t{f[cmap + 2]} << 8) | f[cmap + 3];
         const std::size_t sub = cmap + Be32(f, cmap + 4 + 8 * (n - 1) + 4);
         f[sub] = 0, f[sub + 1] = 2;
       },
       "not supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto font = good;
    c.damage(font);
    const std::string problem = FontCheck::Problem(font);
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
  }
}

// Seeded byte flips in the tables the rasteriser reads: whatever the check
// lets through bakes without a crash.
TEST(FontCheckTest, FlippedBytesAreRefusedOrBakeSafely) {
  const auto good = SystemFont("DejaVuSans.ttf");
  ASSERT_FALSE(good.empty());
  const std::size_t regions[][2] = {{0, 12 + 16 * 20},
                                    {TableAt(good, "head"), 54},
                                    {TableAt(good, "hhea"), 36},
                                    {TableAt(good, "maxp"), 6},
                                    {TableAt(good, "cmap"), 4096},
                                    {TableAt(good, "loca"), 2048},
                                    {TableAt(good, "glyf"), 65536}};
  std::mt19937 rng(20261231);
  int refused = 0, accepted = 0;
  for (int i = 0; i < 300; ++i) {
    auto font = good;
    const auto& r = regions[rng() % std::size(regions)];
    for (int k = 0; k < 4; ++k) font[r[0] + rng() % r[1]] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
    if (!FontCheck::Problem(font).empty()) {
      ++refused;
      continue;
    }
    ++accepted;
    Bake(font);
  }
  EXPECT_GT(refused, 20);
  EXPECT_GT(accepted, 20);
}

// A damaged copy first in the search order is logged and skipped: the UI
// bakes the next copy (the system's), never the damaged one.
TEST(FontCheckTest, ADamagedFontInTheAssetsFallsBackToTheNextCopy) {
  const fs::path base = fs::path(DASHERS_BINARY_DIR) / "test-artifacts";
  fs::create_directories(base);
  std::string pattern = (base / "fonts-XXXXXX").string();
  ASSERT_TRUE(::mkdtemp(pattern.data()));
  const fs::path dir = pattern;
  fs::create_directories(dir / "assets" / "fonts");
  auto damaged = SystemFont("DejaVuSans.ttf");
  damaged.resize(damaged.size() / 3);
  std::ofstream(dir / "assets" / "fonts" / "DejaVuSans.ttf", std::ios::binary)
      .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
  std::ofstream(dir / "assets" / "fonts" / "DejaVuSans-Bold.ttf", std::ios::binary);  // empty
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  Platform::LogCapture log;
  ImGuiContext* context = ImGui::CreateContext();
  const bool found = Platform::UiFonts::LoadIntoCurrentContext();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
  ImGui::DestroyContext(context);
  fs::current_path(previous);
  EXPECT_TRUE(found);
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "is not a usable font"), 2);
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, (dir / "assets" / "fonts" / "DejaVuSans.ttf").string()), 1);
  EXPECT_GT(w, 0);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
