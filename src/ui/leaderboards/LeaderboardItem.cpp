/*
 * Fills one row of the score table. SetData shows the row, writes its texts and picks one colour
 * for all three: the player's own, lightened if too dark, or the death colour. The highlight is
 * switched separately, so a caller reusing a row has to set it as well.
 */
#include "ui/leaderboards/LeaderboardItem.h"

#include "match/MatchPlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "utility/StringCache.h"

namespace UI::Leaderboards {

void LeaderboardItem::SetActive(bool state) {
  if (_sceneObject && _sceneObject->activeSelf() != state) _sceneObject->SetActive(state);
}

void LeaderboardItem::SetData(int position, const Data::Matchmaking::MatchPlayerData& data) {
  SetActive(true);
  if (_positionText) _positionText->SetText(Utility::StringCache::CachedDotString(position + 1));
  if (_nameText) _nameText->SetText(data.Name);
  if (_totalMassText) _totalMassText->SetText(Utility::StringCache::CachedString(data.TotalScore));
  SetColor(data.IsAlive ? Readable(data.Color, _minLuminance) : _deathColor);
  // The death marker has to be the opposite of IsAlive, so equal values mean that it needs
  // switching.
  if (_deathHighlightGO && _deathHighlightGO->activeSelf() == data.IsAlive) _deathHighlightGO->SetActive(!data.IsAlive);
}

void LeaderboardItem::SetColor(const Platform::Color& color) {
  if (_positionText) _positionText->SetColor(color);
  if (_nameText) _nameText->SetColor(color);
  if (_totalMassText) _totalMassText->SetColor(color);
}

bool LeaderboardItem::shown() const { return _sceneObject && _sceneObject->activeSelf(); }

float LeaderboardItem::Luminance(const Platform::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

Platform::Color LeaderboardItem::Readable(const Platform::Color& c, float minLuminance) {
  const float l = Luminance(c);
  // The second test keeps the division below from reaching zero when the minimum is above 1.
  if (l >= minLuminance || l >= 1.f) return c;
  // Pure blue has luminance 0.0722; for a minimum of 0.3, t is about 0.246 and the result is about
  // (0.246, 0.246, 1).
  const float t = (minLuminance - l) / (1.f - l);  // the mix with white that reaches the minimum
  return Platform::Color(c.r + (1.f - c.r) * t, c.g + (1.f - c.g) * t, c.b + (1.f - c.b) * t, c.a);
}

void LeaderboardItem::ToggleHighlight(bool state) {
  if (_hasHighlight && _highlightGO && _highlightGO->activeSelf() != state) _highlightGO->SetActive(state);
}

}  // namespace UI::Leaderboards
