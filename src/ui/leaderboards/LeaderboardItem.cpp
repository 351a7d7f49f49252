/*
 * Fills one table row from a match record and switches objects only where their active flag
 * differs, since the table rewrites its rows each frame. SetData also makes the row visible, while
 * the highlight is left to the caller.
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
  SetColor(data.IsAlive ? data.Color : _deathColor);
  // Equal flags mean the marker is in the wrong state: shown for a living player or hidden for a
  // consumed one.
  if (_deathHighlightGO && _deathHighlightGO->activeSelf() == data.IsAlive) _deathHighlightGO->SetActive(!data.IsAlive);
}

void LeaderboardItem::SetColor(const Platform::Color& color) {
  if (_positionText) _positionText->SetColor(color);
  if (_nameText) _nameText->SetColor(color);
  if (_totalMassText) _totalMassText->SetColor(color);
}

// Has no effect on rows whose _hasHighlight is off.
void LeaderboardItem::ToggleHighlight(bool state) {
  if (_hasHighlight && _highlightGO && _highlightGO->activeSelf() != state) _highlightGO->SetActive(state);
}

}  // namespace UI::Leaderboards
