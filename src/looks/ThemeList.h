#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Data {

class ThemeData;

// Themes in the order they follow each other, and the default theme (which
// need not be in the list). Owns its themes.
class ThemeList {
 public:
  ThemeList();
  ~ThemeList();
  ThemeList(const ThemeList&) = delete;
  ThemeList& operator=(const ThemeList&) = delete;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  const std::vector<const ThemeData*>& Themes() const { return _themes; }
  const ThemeData* DefaultTheme() const { return _defaultTheme; }

  // The first listed theme with the id, else the default theme.
  const ThemeData* GetById(const std::string& id) const;
  // Uniform over the list (the current one may come again); the default
  // theme when the list is empty.
  const ThemeData* GetRandom() const;
  // The one after the given theme, wrapping; the first for a theme not in
  // the list; the default theme when the list is empty.
  const ThemeData* GetNextAfter(const ThemeData* theme) const;

  const ThemeData* Add(std::unique_ptr<ThemeData> theme);
  const ThemeData* SetDefault(std::unique_ptr<ThemeData> theme);
  void SetDefault(const ThemeData* listed) { _defaultTheme = listed; }

 private:
  std::string _name;
  const ThemeData* _defaultTheme = nullptr;
  std::vector<const ThemeData*> _themes;
  std::vector<std::unique_ptr<ThemeData>> _owned;
};

}  // namespace Data
