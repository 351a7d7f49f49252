/*
 * Draws shapes and text into an 8-bit RGBA buffer and writes it out as a PNG. The constructor,
 * FillRect, Line and Text all put down their pixels through Blend, which drops those outside the
 * image and mixes the rest over what is there. Text and TextWidth share two font faces, loaded on
 * first use, and advance the pen by the same metrics, so alignment agrees with what is drawn.
 */
#include "platform/render/RasterImage.h"

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/log/Log.h"
#include "platform/ui/UiFonts.h"

namespace Platform {
namespace {

// The font files, read once for the process.
struct Face {
  std::vector<unsigned char> bytes;
  // Holds a pointer into `bytes`, so the bytes must stay in place as long as this is used; a
  // copied Face would still point at the first one's data.
  stbtt_fontinfo info{};
  bool ok = false;

  explicit Face(const char* fileName) {
    const std::vector<unsigned char>* checked = UiFonts::LoadFontFile(fileName);
    if (!checked) return;
    bytes = *checked;
    ok = stbtt_InitFont(&info, bytes.data(), 0) != 0;
    // Kerning comes from the checked 'kern' table; the positioning table is
    // not among what the font check reads.
    info.gpos = 0;
    if (!ok) Log::Warning(std::string("RasterImage:: cannot read the font ") + fileName);
  }
};

// Bold falls back to the regular face when its own file is unusable; null means that neither could
// serve.
const Face* FaceFor(bool bold) {
  static const Face regular("DejaVuSans.ttf");
  static const Face heavy("DejaVuSans-Bold.ttf");
  if (bold && heavy.ok) return &heavy;
  return regular.ok ? &regular : nullptr;
}

// Rounds to nearest after clamping: 0.5 gives 127.5, stored as 128.
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

// Sizes below 1 become 1, so the buffer always holds a pixel. The background is blended over
// zeroed bytes like any other fill.
RasterImage::RasterImage(int width, int height, Color background)
    : _width(std::max(1, width)),
      _height(std::max(1, height)),
      _rgba(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4u) {
  FillRect(0, 0, _width, _height, background);
}

Color RasterImage::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return Colors::clear;
  const std::uint8_t* p = &_rgba[(static_cast<std::size_t>(y) * _width + x) * 4u];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void RasterImage::Blend(int x, int y, Color color, float coverage) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  std::uint8_t* p = &_rgba[(static_cast<std::size_t>(y) * _width + x) * 4u];
  const float a = std::clamp(color.a * coverage, 0.f, 1.f);
  for (int c = 0; c < 3; ++c) p[c] = Channel(p[c] / 255.f * (1.f - a) + color[c] * a);
  // Coverage adds to the alpha already there: an opaque pixel stays at 255 whatever is drawn on
  // it.
  p[3] = Channel(p[3] / 255.f * (1.f - a) + a);
}

void RasterImage::FillRect(int x, int y, int w, int h, Color color) {
  // Clipping first keeps the loops inside the image; a negative width or height leaves them empty.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(_width, x + w), y1 = std::min(_height, y + h);
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) Blend(px, py, color, 1.f);
}

void RasterImage::Line(int x0, int y0, int x1, int y1, Color color) {
  // Stepping along the longer side leaves no gaps: (0,0) to (4,2) takes 4 steps and 5 pixels, both
  // ends included. A line of no length is one pixel, with t held at 0 to avoid 0 / 0.
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    const float t = steps ? static_cast<float>(i) / static_cast<float>(steps) : 0.f;
    Blend(static_cast<int>(std::lround(x0 + (x1 - x0) * t)), static_cast<int>(std::lround(y0 + (y1 - y0) * t)), color,
          1.f);
  }
}

int RasterImage::TextWidth(float pixelSize, std::string_view text, bool bold) const {
  const Face* face = FaceFor(bold);
  if (!face) return 0;
  const float scale = stbtt_ScaleForPixelHeight(&face->info, pixelSize);
  float width = 0.f;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int advance = 0, bearing = 0;
    // Each byte is taken as one code point, with no UTF-8 decoding. The cast keeps bytes above 127
    // from becoming negative.
    stbtt_GetCodepointHMetrics(&face->info, static_cast<unsigned char>(text[i]), &advance, &bearing);
    width += advance * scale;
    if (i + 1 < text.size())
      width += scale * stbtt_GetCodepointKernAdvance(&face->info, static_cast<unsigned char>(text[i]),
                                                     static_cast<unsigned char>(text[i + 1]));
  }
  return static_cast<int>(std::ceil(width));
}

bool RasterImage::Text(int x, int y, float pixelSize, std::string_view text, Color color, Align align, bool bold) {
  const Face* face = FaceFor(bold);
  if (!face) return false;
  const int width = TextWidth(pixelSize, text, bold);
  // For x = 100 and a width of 31, centred text starts at 85 and right-aligned text at 69.
  float pen = static_cast<float>(x - (align == Align::Centre ? width / 2 : align == Align::Right ? width : 0));
  const float scale = stbtt_ScaleForPixelHeight(&face->info, pixelSize);
  std::vector<unsigned char> glyph;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int code = static_cast<unsigned char>(text[i]);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen on the baseline, with y downwards, so y0 is negative for the
    // part above it.
    stbtt_GetCodepointBitmapBox(&face->info, code, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A space has an empty box: nothing is drawn, but the pen still advances below.
    if (w > 0 && h > 0) {
      glyph.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
      stbtt_MakeCodepointBitmap(&face->info, glyph.data(), w, h, w, scale, scale, code);
      // The glyph snaps to a whole pixel while the pen keeps its fraction, so rounding does not
      // add up along the text.
      const int left = static_cast<int>(std::lround(pen)) + x0;
      for (int gy = 0; gy < h; ++gy)
        for (int gx = 0; gx < w; ++gx)
          if (const unsigned char cover = glyph[static_cast<std::size_t>(gy) * w + gx])
            Blend(left + gx, y + y0 + gy, color, cover / 255.f);
    }
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face->info, code, &advance, &bearing);
    pen += advance * scale;
    if (i + 1 < text.size())
      pen += scale * stbtt_GetCodepointKernAdvance(&face->info, code, static_cast<unsigned char>(text[i + 1]));
  }
  return true;
}

bool RasterImage::SavePng(const std::string& path) const {
  std::error_code ec;
  const auto dir = std::filesystem::path(path).parent_path();
  // A bare file name has no parent to create. The error code is not examined; if the directory is
  // missing, the write below fails and reports it.
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  if (!stbi_write_png(path.c_str(), _width, _height, 4, _rgba.data(), _width * 4)) {
    Log::Error("RasterImage:: could not write " + path);
    return false;
  }
  return true;
}

}  // namespace Platform
