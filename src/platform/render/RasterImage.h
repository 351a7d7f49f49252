#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

// A picture drawn on the CPU (charts and reports, not the game's frames):
// filled rectangles, lines and DejaVu text, saved as PNG. Coordinates are
// pixels from the top left; whatever falls outside is clipped.
class RasterImage {
 public:
  enum class Align { Left, Centre, Right };

  RasterImage(int width, int height, Color background);

  int width() const { return _width; }
  int height() const { return _height; }
  Color Pixel(int x, int y) const;

  void FillRect(int x, int y, int w, int h, Color color);
  void Line(int x0, int y0, int x1, int y1, Color color);
  // `y` is the text's baseline. False when no font was found (nothing drawn).
  bool Text(int x, int y, float pixelSize, std::string_view text, Color color, Align align = Align::Left,
            bool bold = false);
  // Width in pixels the text would take.
  int TextWidth(float pixelSize, std::string_view text, bool bold = false) const;

  bool SavePng(const std::string& path) const;

 private:
  void Blend(int x, int y, Color color, float coverage);

  int _width;
  int _height;
  std::vector<std::uint8_t> _rgba;  // rows top first
};

}  // namespace Platform
