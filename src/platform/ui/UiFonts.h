#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

struct ImFont;

namespace Platform {

// The UI's fonts: DejaVu Sans and DejaVu Sans Bold, each baked at a few pixel
// sizes so a text is drawn from the nearest larger bake and stays crisp at any
// window size. Files are looked up in assets/fonts beside the working folder
// or the executable, then in the system's DejaVu folder.
class UiFonts {
 public:
  static constexpr int kSizeCount = 6;
  static constexpr float kSizes[kSizeCount] = {16.f, 24.f, 36.f, 54.f, 80.f, 120.f};

  // Adds the fonts to the current ImGui context's atlas. Call right after the
  // context is created, before its first frame. The regular face at the
  // smallest size becomes the context's default font. When a file is missing
  // or damaged it logs a warning and falls back (to the next copy of the file,
  // then bold to regular, regular to ImGui's built-in font); returns whether
  // both DejaVu faces were found.
  static bool LoadIntoCurrentContext();
  // Whether LoadIntoCurrentContext ran for the current context.
  static bool LoadedInCurrentContext();

  // The font to draw `pixelSize` pixels with, in the current context.
  static ImFont* Pick(float pixelSize, bool bold);
  // Size of a text in pixels (lines split at '\n'). Works headless: without a
  // context that has the fonts, a private atlas is baked once for measuring.
  static Vector2 Measure(std::string_view text, float pixelSize, bool bold);

  // Full path of a font file, or empty when it cannot be found.
  static std::string FindFontFile(const char* fileName);
  // The bytes of the first copy of a font file, in the order above, that
  // passes FontCheck; a damaged copy is logged and the next one tried. Null
  // when there is none (the caller falls back to the built-in font). The
  // bytes stay valid for the process.
  static const std::vector<unsigned char>* LoadFontFile(const char* fileName);
};

}  // namespace Platform
