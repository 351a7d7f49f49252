/*
 * Refills the score table on each late update from a player list it holds by pointer, so changes
 * in order show without a copy. ShowPlayers writes the living and then the consumed through the
 * shared cursors _itemIndex (row) and _playerPos (rank), which the fill methods reset first. The
 * last row may then be overwritten, and FitPanel sizes the panel to the rows that ended up
 * visible.
 */
#include "ui/leaderboards/LeaderboardUI.h"

#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "match/MatchPlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/leaderboards/LeaderboardItem.h"

namespace UI::Leaderboards {

using Data::Hub;

void LeaderboardUI::Awake() {
  for (LeaderboardItem* item : _items)
    if (item) item->SetActive(false);
  Platform::GameObject& go = gameObject();
  Hub::PlayerDataAdded
      .Subscribe([this](MatchPlayerData* data) {
        if (data && data->ControlledByPlayer) _currentPlayerData = data;
      })
      .AddTo(go);
  Hub::PlayersGenerated.Subscribe([this](const std::vector<MatchPlayerData*>* players) { _players = players; })
      .AddTo(go);
  Hub::Cleanup.Subscribe([this] { _currentPlayerData = nullptr; }).AddTo(go);
  auto show = [this](bool on) {
    if (_root && _root->activeSelf() != on) _root->SetActive(on);
  };
  Hub::GameStarted.Subscribe([show] { show(true); }).AddTo(go);
  Hub::RequestLobbyTransition.Subscribe([show] { show(false); }).AddTo(go);
  Hub::LevelWin.Subscribe([show](const Data::Gameplay::WinLevelData&) { show(false); }).AddTo(go);
  Hub::GameOver.Subscribe([show](const Data::Gameplay::GameOverData&) { show(false); }).AddTo(go);
}

void LeaderboardUI::OnEnable() { UpdateSys::UpdateSystemExt::StartLateUpdate(this); }
void LeaderboardUI::OnDisable() { UpdateSys::UpdateSystemExt::StopLateUpdate(this); }

void LeaderboardUI::OnSystemLateUpdate(float) {
  if (!_players || _players->empty() || _items.empty()) return;
  if (_items.size() < _players->size())
    FillOverflow();
  else
    FillNormal();
  FitPanel();
}

void LeaderboardUI::FitPanel() {
  if (!_panel) return;
  // The placeholder takes up a row too. Five rows at the default sizes make 5 * 60 + 15 = 315.
  int rows = _placeholder && _placeholder->activeSelf() ? 1 : 0;
  for (const LeaderboardItem* item : _items)
    if (item->shown()) ++rows;
  // _rowsShown starts at -1, which no count can equal, so the first pass sets the height.
  if (rows == _rowsShown) return;
  _rowsShown = rows;
  Platform::Vector2 size = _panel->sizeDelta();
  size.y = static_cast<float>(rows) * _rowHeight + _panelPadding;
  _panel->SetSizeDelta(size);
}

void LeaderboardUI::FillNormal() {
  if (_placeholder && _placeholder->activeSelf()) _placeholder->SetActive(false);
  _items[0]->SetActive(true);
  _itemIndex = 0;
  _playerPos = 0;
  _containsCurrentPlayer = _currentPlayerIsLast = false;
  ShowPlayers(true);
  ShowPlayers(false);
  // _itemIndex now stands just past the last filled row, so what follows is left over from a
  // longer list.
  for (std::size_t i = static_cast<std::size_t>(_itemIndex); i < _items.size(); ++i) _items[i]->SetActive(false);
  if (!_containsCurrentPlayer) SetLastToCurrentPlayer();
}

void LeaderboardUI::FillOverflow() {
  if (_placeholder && !_placeholder->activeSelf()) _placeholder->SetActive(true);
  _items[0]->SetActive(false);
  // Row 0 gives way to the placeholder while ranks still start at 0: with 8 rows and 20 players,
  // rows 1 to 7 first show ranks 1 to 7. The last row is then replaced unless the human player is
  // already in it.
  _itemIndex = 1;
  _playerPos = 0;
  _containsCurrentPlayer = _currentPlayerIsLast = false;
  ShowPlayers(true);
  ShowPlayers(false);
  if (!_containsCurrentPlayer)
    SetLastToCurrentPlayer();
  else if (!_currentPlayerIsLast)
    SetLastToLeastAliveOrLastConsumed();
}

void LeaderboardUI::ShowPlayers(bool alive) {
  const int rows = static_cast<int>(_items.size());
  for (MatchPlayerData* player : *_players) {
    if (_itemIndex == rows) return;
    // Skipped entries use up neither a row nor a rank. The second pass goes on from the first, so
    // after 3 living players the consumed ones start at rank 4.
    if (!player || player->IsAlive != alive) continue;
    LeaderboardItem& item = *_items[static_cast<std::size_t>(_itemIndex)];
    item.SetActive(true);
    item.SetData(_playerPos, *player);
    if (player->ControlledByPlayer) {
      _containsCurrentPlayer = true;
      _currentPlayerIsLast = _itemIndex == rows - 1;
      item.ToggleHighlight(true);
    } else {
      item.ToggleHighlight(false);
    }
    ++_itemIndex;
    ++_playerPos;
  }
}

void LeaderboardUI::SetLastToCurrentPlayer() {
  // A consumed human player gets no reserved row; the last row stays as the fill left it.
  if (!_currentPlayerData || !_currentPlayerData->IsAlive) return;
  int index = 0;
  for (std::size_t i = 0; i < _players->size(); ++i)
    if ((*_players)[i] == _currentPlayerData) {
      index = static_cast<int>(i);
      break;
    }
  LeaderboardItem& last = *_items.back();
  last.SetData(index, *_currentPlayerData);
  last.ToggleHighlight(true);
}

void LeaderboardUI::SetLastToLeastAliveOrLastConsumed() {
  if (_players->empty()) return;
  const MatchPlayerData* lowest = (*_players)[0];
  int lowestIndex = 0;
  int alive = 0;
  const MatchPlayerData* lastConsumed = nullptr;
  int lastConsumedIndex = -1;
  for (std::size_t i = 0; i < _players->size(); ++i) {
    const MatchPlayerData* p = (*_players)[i];
    if (!p) continue;
    // `alive` counts the living players who match or beat the lowest score so far, which equals
    // the number of living when scores descend. On a tie the later one wins: 90, 70, 70, 40 counts
    // 4 and picks index 3.
    if (p->IsAlive && p->TotalScore <= lowest->TotalScore) {
      lowest = p;
      lowestIndex = static_cast<int>(i);
      ++alive;
    } else if (!p->IsAlive) {
      lastConsumed = p;
      lastConsumedIndex = static_cast<int>(i);
    }
  }
  LeaderboardItem& last = *_items.back();
  // With more than three counted, the row shows the lowest living player; otherwise the consumed
  // player furthest down the list. With 3 living and 17 consumed after them, that is rank 20.
  if (alive > 3)
    last.SetData(lowestIndex, *lowest);
  else if (lastConsumed)
    last.SetData(lastConsumedIndex, *lastConsumed);
  // Else no one is chosen (not reachable on a list sorted as the matchmaker
  // sorts it): the row keeps what the fill put there.
  last.ToggleHighlight(false);
}

}  // namespace UI::Leaderboards
