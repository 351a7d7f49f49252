/*
 * Finds the DejaVu files, bakes both faces into an ImGui atlas and measures text with them.
 * LoadIntoCurrentContext fills g_loaded, and Pick and Measure use those fonts only while the same
 * context and atlas are current. Otherwise Measure turns to a private atlas baked on first need,
 * while Pick gives ImGui's current font, or null without a context.
 */
#include "platform/ui/UiFonts.h"

#include <imgui.h>

#include <cfloat>
#include <filesystem>
#include <system_error>

#include "platform/log/Log.h"

namespace Platform {
namespace {

// Baked with ImGui's default ranges (U+0020 to U+00FF); the browser page
// carries only those characters of both faces (tools/fontsubset), so wider
// ranges here need the page's cut widened too.
constexpr const char* kRegularFile = "DejaVuSans.ttf";
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";
constexpr float kMeasureSize = 48.f;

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
  // The flag goes up before the bake, so the files are looked up and baked once per process,
  // whatever was found.
  if (!m.built) {
    m.built = true;
    ImFontConfig cfg;
    cfg.OversampleH = 1;
    cfg.OversampleV = 1;
    std::string regular = UiFonts::FindFontFile(kRegularFile);
    std::string bold = UiFonts::FindFontFile(kBoldFile);
    m.fonts[0] =
        regular.empty() ? m.atlas.AddFontDefault() : m.atlas.AddFontFromFileTTF(regular.c_str(), kMeasureSize, &cfg);
    m.fonts[1] = bold.empty() ? m.fonts[0] : m.atlas.AddFontFromFileTTF(bold.c_str(), kMeasureSize, &cfg);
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
  namespace fs = std::filesystem;
  // The error_code overloads report failure instead of throwing. Where /proc/self/exe cannot be
  // read, the executable's folder is left out and the search goes on.
  std::error_code ec;
  fs::path candidates[4];
  int n = 0;
  candidates[n++] = fs::current_path(ec) / "assets" / "fonts" / fileName;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) candidates[n++] = exe.parent_path() / "assets" / "fonts" / fileName;
  candidates[n++] = fs::path("/usr/share/fonts/truetype/dejavu") / fileName;
  for (int i = 0; i < n; ++i)
    if (fs::is_regular_file(candidates[i], ec)) return candidates[i].string();
  return {};
}

bool UiFonts::LoadIntoCurrentContext() {
  if (!ImGui::GetCurrentContext()) {
    Log::Warning("UiFonts:: No ImGui context to load the fonts into");
    return false;
  }
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  std::string files[2] = {FindFontFile(kRegularFile), FindFontFile(kBoldFile)};
  if (files[0].empty()) Log::Warning("UiFonts:: DejaVuSans.ttf not found; using the built-in font");
  if (files[1].empty()) Log::Warning("UiFonts:: DejaVuSans-Bold.ttf not found; bold text uses the regular face");
  Loaded loaded;
  loaded.context = ImGui::GetCurrentContext();
  loaded.atlas = atlas;
  // The regular face must come first: a missing bold size borrows fonts[0][i], the regular font of
  // the same size.
  for (int face = 0; face < 2; ++face) {
    for (int i = 0; i < kSizeCount; ++i) {
      ImFontConfig cfg;
      // Small sizes gain from horizontal oversampling; big ones are sharp anyway
      // and would only grow the atlas.
      cfg.OversampleH = kSizes[i] < 30.f ? 2 : 1;
      cfg.OversampleV = 1;
      ImFont* font = nullptr;
      if (!files[face].empty()) font = atlas->AddFontFromFileTTF(files[face].c_str(), kSizes[i], &cfg);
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
  return !files[0].empty() && !files[1].empty();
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
