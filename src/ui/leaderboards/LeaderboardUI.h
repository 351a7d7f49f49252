#pragma once
#include <vector>

#include "framework/update/ILateUpdatable.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform
namespace Data::Matchmaking {
struct MatchPlayerData;
}

namespace UI::Leaderboards {

class LeaderboardItem;

// The score table of a match, rebuilt from the matchmaker's own sorted list
// once per frame after the regular updates, allocating nothing. With more
// players than rows the top of the ranking shows under a placeholder, and
// the last row is kept for the human player so they always see their rank.
class LeaderboardUI : public Platform::Behaviour, public UpdateSys::ILateUpdatable {
 public:
  DASHERS_COMPONENT(LeaderboardUI, Platform::Behaviour)
  using MatchPlayerData = Data::Matchmaking::MatchPlayerData;

  Platform::GameObject* _root = nullptr;         // editor
  Platform::GameObject* _placeholder = nullptr;  // editor
  std::vector<LeaderboardItem*> _items;          // editor, top first; at least one
  // The table's panel, grown down from its top to the rows it shows (none: left as laid out).
  Platform::RectTransform* _panel = nullptr;  // editor
  float _rowHeight = 60.f;
  float _panelPadding = 15.f;

  void OnSystemLateUpdate(float deltaTime) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FillNormal();
  void FillOverflow();
  void ShowPlayers(bool alive);
  void SetLastToCurrentPlayer();
  void SetLastToLeastAliveOrLastConsumed();
  void FitPanel();

  MatchPlayerData* _currentPlayerData = nullptr;
  const std::vector<MatchPlayerData*>* _players = nullptr;
  int _itemIndex = 0;
  int _playerPos = 0;
  bool _containsCurrentPlayer = false;
  bool _currentPlayerIsLast = false;
  int _rowsShown = -1;
};

}  // namespace UI::Leaderboards
