/*
 * Keeps a countdown of wins in the player profile and moves to another theme when it reaches zero.
 * Awake seeds the countdown and theme just for a profile without a theme id, so existing progress
 * is kept.
 */
#include "looks/ThemeManager.h"

#include "framework/signals/Hub.h"
#include "looks/ThemeData.h"
#include "looks/ThemeList.h"
#include "profile/PlayerProfile.h"

namespace Themes {

using Profile::PlayerProfile;

void ThemeManager::Awake() {
  gameObject().TieSubscription(::Data::Hub::LevelWin.Subscribe([this](const auto&) { OnLevelWin(); }));
  if (PlayerProfile::CurrentThemeId().empty() && _themeList && _themeList->DefaultTheme()) {
    PlayerProfile::SetLeftLevelsToChangeTheme(_levelsBetweenThemes);
    PlayerProfile::SetCurrentThemeId(_themeList->DefaultTheme()->Id());
  }
}

void ThemeManager::OnLevelWin() {
  PlayerProfile::SetLeftLevelsToChangeTheme(PlayerProfile::LeftLevelsToChangeTheme() - 1);
  // With _levelsBetweenThemes at 2, the first win leaves 1 and returns; the second reaches 0,
  // changes the theme and refills to 2.
  if (PlayerProfile::LeftLevelsToChangeTheme() > 0 || !_themeList) return;
  const Data::ThemeData* current = _themeList->GetById(PlayerProfile::CurrentThemeId());
  const Data::ThemeData* next = _randomChange ? _themeList->GetRandom() : _themeList->GetNextAfter(current);
  if (next) PlayerProfile::SetCurrentThemeId(next->Id());
  PlayerProfile::SetLeftLevelsToChangeTheme(_levelsBetweenThemes);
}

}  // namespace Themes
