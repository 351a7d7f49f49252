/*
 * Gathers match results per level and turns them into a text table or a PNG of three stacked bar
 * charts. Add keeps running sums in _levels, sorted by level number, and the means and percentages
 * are worked out from those sums when read. Describe and SaveChart only read that list, so they
 * also work between matches. SaveChart passes the list to DrawPanel once per figure, and each call
 * scales and labels its own strip of the image.
 */
#include "app/BalanceTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/RasterImage.h"

namespace App {
namespace {

using Platform::Color;
using Platform::RasterImage;

const Color kBackground{0.97f, 0.97f, 0.99f, 1.f};
const Color kInk{0.13f, 0.14f, 0.2f, 1.f};
const Color kGrid{0.82f, 0.84f, 0.9f, 1.f};
const Color kMuted{0.45f, 0.47f, 0.55f, 1.f};

std::string Number(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A step of 1, 2 or 5 times a power of ten that cuts [0, top] into about four.
double NiceStep(double top) {
  // Without this, a top of 0 would give a step of 0 and the gridline loop in DrawPanel would never
  // advance.
  if (top <= 0.0) return 1.0;
  const double raw = top / 4.0;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  // For top 100, raw is 25 and power 10: 10 and 20 are too small, so the step is 50. The 10.0
  // serves raw values above 5 times the power: top 300 gives raw 75 and a step of 100.
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw) return m * power;
  return 10.0 * power;
}

struct Panel {
  const char* title;
  Color bar;
  // A pointer to one of Level's getters, so the same drawing code serves each figure.
  double (BalanceTable::Level::*value)() const;
  double fixedTop;  // 0: from the data
  int decimals;
  const char* unit;
};

void DrawPanel(RasterImage& image, const std::vector<BalanceTable::Level>& levels, const Panel& p, int top,
               int height) {
  const int left = 110, right = image.width() - 40;
  const int plotTop = top + 64, plotBottom = top + height - 40;
  image.Text(left, top + 30, 24.f, p.title, kInk, RasterImage::Align::Left, true);
  double maxValue = p.fixedTop;
  if (maxValue <= 0.0) {
    for (const auto& l : levels) maxValue = std::max(maxValue, (l.*p.value)());
    // Rounds the top up to a whole step: a largest mean of 230 gives step 100 and top 300. With no
    // levels or only zeros the top becomes 1, so yOf never divides by zero.
    const double step = NiceStep(maxValue);
    maxValue = std::max(step, std::ceil(maxValue / step) * step);
  }
  const double step = NiceStep(maxValue);
  const auto yOf = [&](double v) {
    return plotBottom - static_cast<int>(std::lround((plotBottom - plotTop) * std::clamp(v / maxValue, 0.0, 1.0)));
  };
  // The small slack keeps the top gridline when repeated adding of the step lands just above
  // maxValue.
  for (double v = 0.0; v <= maxValue + 1e-9; v += step) {
    const int y = yOf(v);
    image.Line(left, y, right, y, kGrid);
    image.Text(left - 12, y + 6, 16.f, Number(v, v == std::floor(v) ? 0 : 1) + p.unit, kMuted,
               RasterImage::Align::Right);
  }
  // Counting at least one slot avoids a division by zero for an empty table, which then shows the
  // grid without bars.
  const int n = std::max<int>(1, static_cast<int>(levels.size()));
  const double slot = static_cast<double>(right - left) / n;
  const int barWidth = std::max(4, static_cast<int>(slot * 0.62));
  const auto labelOf = [&](const BalanceTable::Level& level) {
    return "L" + std::to_string(level.level) + (slot >= 70 ? " (" + std::to_string(level.matches) + ")" : "");
  };
  // Labels that would run into each other are kept on every stride-th bar only.
  int widest = 0;
  for (const auto& level : levels) widest = std::max(widest, image.TextWidth(15.f, labelOf(level)));
  // With 50 levels a slot is 21 pixels wide; a widest label of 40 gives 48 / 21, rounded up to 3,
  // so every third bar is labelled.
  const int stride = std::max(1, static_cast<int>(std::ceil((widest + 8) / slot)));
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
    const auto& level = levels[static_cast<std::size_t>(i)];
    const double value = (level.*p.value)();
    const int centre = left + static_cast<int>(std::lround(slot * (i + 0.5)));
    const int y = yOf(value);
    image.FillRect(centre - barWidth / 2, y, barWidth, plotBottom - y, p.bar);
    if (slot >= 34)
      image.Text(centre, y - 8, 15.f, Number(value, p.decimals) + p.unit, kInk, RasterImage::Align::Centre);
    if (i % stride == 0) image.Text(centre, plotBottom + 22, 15.f, labelOf(level), kMuted, RasterImage::Align::Centre);
  }
  image.Line(left, plotBottom, right, plotBottom, kInk);
}

}  // namespace

void BalanceTable::Add(int level, bool won, int reward, double seconds) {
  // The search finds the level's entry or the place where it belongs, which keeps the list sorted
  // and free of duplicates: levels 3, 1, 3 leave entries 1 and 3, the latter with two matches.
  auto it = std::lower_bound(_levels.begin(), _levels.end(), level,
                             [](const Level& l, int value) { return l.level < value; });
  if (it == _levels.end() || it->level != level) it = _levels.insert(it, Level{level});
  ++it->matches;
  if (won) ++it->wins;
  it->rewardSum += reward;
  it->secondsSum += seconds;
}

int BalanceTable::Matches() const {
  int n = 0;
  for (const auto& l : _levels) n += l.matches;
  return n;
}

std::string BalanceTable::Describe() const {
  std::string out = "played by the " + player + " player\nlevel  matches  wins  win rate  mean reward  mean seconds\n";
  char row[128];
  for (const auto& l : _levels) {
    std::snprintf(row, sizeof row, "%5d  %7d  %4d  %7.0f%%  %11.1f  %12.1f\n", l.level, l.matches, l.wins,
                  l.WinPercent(), l.MeanReward(), l.MeanSeconds());
    out += row;
  }
  return out;
}

// The panels start at 80, 400 and 720 and are 315 high, so the last ends at 1035 of 1040 pixels;
// another panel needs a taller image.
bool BalanceTable::SaveChart(const std::string& pngPath, const std::string& title) const {
  RasterImage image(1200, 1040, kBackground);
  image.Text(40, 52, 32.f, title, kInk, RasterImage::Align::Left, true);
  const Panel panels[] = {
      {"Win rate", {0.2f, 0.66f, 0.42f, 1.f}, &Level::WinPercent, 100.0, 0, "%"},
      {"Mean reward", {0.95f, 0.66f, 0.15f, 1.f}, &Level::MeanReward, 0.0, 0, ""},
      {"Mean match length (seconds of game time)", {0.27f, 0.5f, 0.9f, 1.f}, &Level::MeanSeconds, 0.0, 0, ""},
  };
  int top = 80;
  for (const Panel& p : panels) {
    DrawPanel(image, _levels, p, top, 315);
    top += 320;
  }
  return image.SavePng(pngPath);
}

}  // namespace App
