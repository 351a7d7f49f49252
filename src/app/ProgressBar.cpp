/*
 * Draws a text bar over itself on one terminal line, and erases it on request or on destruction.
 */
#include "app/ProgressBar.h"

#include <algorithm>

#include "platform/app/Terminal.h"

namespace App {

ProgressBar::ProgressBar(std::FILE* out, bool forceTerminal)
    : _out(out), _terminal(forceTerminal || (out && Platform::IsTerminal(::fileno(out)))) {}

ProgressBar::~ProgressBar() { Clear(); }

void ProgressBar::Show(int done, int total) {
  if (!_terminal || total <= 0) return;
  constexpr int kWidth = 30;
  // Integer division rounds down: 7 of 20 fills 210 / 20 = 10 cells. The clamp keeps odd counts
  // inside the bar.
  const int filled = std::clamp(done * kWidth / total, 0, kWidth);
  char bar[kWidth + 1];
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kWidth] = '\0';
  std::fprintf(_out, "\r[%s] %d/%d matches", bar, done, total);
  std::fflush(_out);
  _shown = true;
}

void ProgressBar::Clear() {
  if (!_shown) return;
  std::fprintf(_out, "\r\033[K");
  std::fflush(_out);
  _shown = false;
}

}  // namespace App
