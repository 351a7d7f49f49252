#include "platform/ui/UiFonts.h"

#include <imgui.h>

#include <cfloat>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/ui/FontCheck.h"

namespace Platform {
namespace {

// Baked with ImGui's default ranges (U+0020 to U+00FF); the browser page
// carries only those characters of both faces (tools/fontsubset), so wider
// ranges here need the page's cut widened too.
constexpr const char* kRegularFile = "DejaVuSans.ttf";
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";
constexpr float kMeasureSize = 48.f;
// Far beyond any font the UI draws with; a larger file is not read.
constexpr std::uintmax_t kMaxFontBytes = 32u << 20;

// Where a font file is looked for, in order.
std::vector<std::filesystem::path> Candidates(const char* fileName) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> candidates;
  candidates.push_back(fs::current_path(ec) / "assets" / "fonts" / fileName);
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) candidates.push_back(exe.parent_path() / "assets" / "fonts" / fileName);
  candidates.push_back(fs::path("/usr/share/fonts/truetype/dejavu") / fileName);
  return candidates;
}

// Checked font bytes, kept for the process (the atlases point into them).
std::deque<std::vector<unsigned char>>& CheckedFonts() {
  static std::deque<std::vector<unsigned char>> fonts;
  return fonts;
}

// Adds a checked font at a size; the atlas borrows the bytes.
ImFont* AddChecked(ImFontAtlas& atlas, const std::vector<unsigned char>& bytes, float size, ImFontConfig cfg) {
  cfg.FontDataOwnedByAtlas = false;
  return atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), size,
                                    &cfg);
}

// fonts is indexed by face (0 regular, 1 bold), then by position in UiFonts::kSizes. The atlas
// owns the fonts, so the pointers are good only as long as it keeps them.
struct Loaded {
  ImGuiContext* context = nullptr;
  ImFontAtlas* atlas = nullptr;
  ImFont* fonts[2][UiFonts::kSizeCount] = {};
};
Loaded g_loaded;

// Private atlas for measuring without a drawing context. It lives for the
// process: baking it is the costly part.
struct MeasureAtlas {
  ImFontAtlas atlas;
  ImFont* fonts[2] = {};
  bool built = false;
};
MeasureAtlas& Measurer() {
  static MeasureAtlas m;
  if (!m.built) {
    m.built = true;
    ImFontConfig cfg;
    cfg.OversampleH = 1;
    cfg.OversampleV = 1;
    const auto* regular = UiFonts::LoadFontFile(kRegularFile);
    const auto* bold = UiFonts::LoadFontFile(kBoldFile);
    m.fonts[0] = regular ? AddChecked(m.atlas, *regular, kMeasureSize, cfg) : m.atlas.AddFontDefault();
    m.fonts[1] = bold ? AddChecked(m.atlas, *bold, kMeasureSize, cfg) : m.fonts[0];
    m.atlas.Build();
  }
  return m;
}

bool LoadedHere() {
  ImGuiContext* ctx = ImGui::GetCurrentContext();
  return ctx && g_loaded.context == ctx && g_loaded.atlas == ImGui::GetIO().Fonts && g_loaded.fonts[0][0];
}

}  // namespace

std::string UiFonts::FindFontFile(const char* fileName) {
  std::error_code ec;
  for (const auto& candidate : Candidates(fileName))
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  return {};
}

const std::vector<unsigned char>* UiFonts::LoadFontFile(const char* fileName) {
  namespace fs = std::filesystem;
  for (const auto& candidate : Candidates(fileName)) {
    std::error_code ec;
    if (!fs::is_regular_file(candidate, ec)) continue;
    const std::uintmax_t size = fs::file_size(candidate, ec);
    std::vector<unsigned char> bytes;
    if (!ec && size <= kMaxFontBytes) {
      std::ifstream in(candidate, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (const auto& known : CheckedFonts())
      if (known == bytes) return &known;
    const std::string problem =
        ec || size > kMaxFontBytes ? std::string("cannot be read or is too large") : FontCheck::Problem(bytes);
    if (problem.empty()) return &CheckedFonts().emplace_back(std::move(bytes));
    Log::Warning("UiFonts:: " + candidate.string() + " is not a usable font (" + problem + "); trying the next one");
  }
  return nullptr;
}

bool UiFonts::LoadIntoCurrentContext() {
  if (!ImGui::GetCurrentContext()) {
    Log::Warning("UiFonts:: No ImGui context to load the fonts into");
    return false;
  }
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  const std::vector<unsigned char>* files[2] = {LoadFontFile(kRegularFile), LoadFontFile(kBoldFile)};
  if (!files[0]) Log::Warning("UiFonts:: no usable DejaVuSans.ttf; using the built-in font");
  if (!files[1]) Log::Warning("UiFonts:: no usable DejaVuSans-Bold.ttf; bold text uses the regular face");
  Loaded loaded;
  loaded.context = ImGui::GetCurrentContext();
  loaded.atlas = atlas;
  for (int face = 0; face < 2; ++face) {
    for (int i = 0; i < kSizeCount; ++i) {
      ImFontConfig cfg;
      // Small sizes gain from horizontal oversampling; big ones are sharp anyway
      // and would only grow the atlas.
      cfg.OversampleH = kSizes[i] < 30.f ? 2 : 1;
      cfg.OversampleV = 1;
      ImFont* font = nullptr;
      if (files[face]) font = AddChecked(*atlas, *files[face], kSizes[i], cfg);
      if (!font && face == 1) font = loaded.fonts[0][i];
      if (!font && face == 0) {
        ImFontConfig fallback;
        fallback.SizePixels = kSizes[i];
        font = atlas->AddFontDefault(&fallback);
      }
      loaded.fonts[face][i] = font;
    }
  }
  // Our first regular font is the context's default (the options panel uses it).
  ImGui::GetIO().FontDefault = loaded.fonts[0][0];
  g_loaded = loaded;
  return files[0] && files[1];
}

bool UiFonts::LoadedInCurrentContext() { return LoadedHere(); }

ImFont* UiFonts::Pick(float pixelSize, bool bold) {
  if (!LoadedHere()) return ImGui::GetCurrentContext() ? ImGui::GetFont() : nullptr;
  int face = bold ? 1 : 0;
  // The half pixel of slack avoids jumping to a bigger bake for a tiny excess: 24.4 still takes
  // the 24 bake, 24.6 takes 36. Above 120.5 the largest bake is scaled up.
  for (int i = 0; i < kSizeCount; ++i)
    if (kSizes[i] >= pixelSize - 0.5f) return g_loaded.fonts[face][i];
  return g_loaded.fonts[face][kSizeCount - 1];
}

Vector2 UiFonts::Measure(std::string_view text, float pixelSize, bool bold) {
  if (text.empty() || pixelSize <= 0.f) return Vector2(0.f, text.empty() ? 0.f : pixelSize);
  ImFont* font = nullptr;
  if (LoadedHere()) {
    font = Pick(pixelSize, bold);
  } else {
    MeasureAtlas& m = Measurer();
    font = m.fonts[bold ? 1 : 0];
  }
  if (!font) return Vector2(0.f);
  // The end pointer is passed, so the view needs no terminating zero; a wrap width of 0 turns
  // wrapping off, leaving newlines as the only line breaks.
  ImVec2 size = font->CalcTextSizeA(pixelSize, FLT_MAX, 0.f, text.data(), text.data() + text.size());
  return Vector2(size.x, size.y);
}

}  // namespace Platform
