/*
 * Stores themes in list order and answers lookups by linear search, so there is no index to
 * refresh after Add. The default theme is the fallback in each lookup and may itself be null if
 * none was set.
 */
#include "looks/ThemeList.h"

#include "looks/ThemeData.h"
#include "platform/core/Random.h"

namespace Data {

ThemeList::ThemeList() = default;
ThemeList::~ThemeList() = default;

const ThemeData* ThemeList::GetById(const std::string& id) const {
  for (const ThemeData* theme : _themes)
    if (theme->Id() == id) return theme;
  return _defaultTheme;
}

const ThemeData* ThemeList::GetRandom() const {
  if (_themes.empty()) return _defaultTheme;
  return _themes[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(_themes.size())))];
}

const ThemeData* ThemeList::GetNextAfter(const ThemeData* theme) const {
  if (_themes.empty()) return _defaultTheme;
  // With three themes, index 2 gives (2 + 1) % 3 = 0, so the last leads back to the first; a lone
  // theme follows itself.
  for (std::size_t i = 0; i < _themes.size(); ++i)
    if (_themes[i] == theme) return _themes[(i + 1) % _themes.size()];
  return _themes.front();
}

const ThemeData* ThemeList::Add(std::unique_ptr<ThemeData> theme) {
  _owned.push_back(std::move(theme));
  _themes.push_back(_owned.back().get());
  return _owned.back().get();
}

const ThemeData* ThemeList::SetDefault(std::unique_ptr<ThemeData> theme) {
  _owned.push_back(std::move(theme));
  _defaultTheme = _owned.back().get();
  return _defaultTheme;
}

}  // namespace Data
