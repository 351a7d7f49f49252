#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class GameObject;
class Text;
}  // namespace Platform
namespace Data::Matchmaking {
struct MatchPlayerData;
}

namespace UI::Leaderboards {

// One row of the score table: rank, name and score in the player's colour,
// or in grey with a marker once the player is consumed.
class LeaderboardItem : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(LeaderboardItem, Platform::Behaviour)
  Platform::Color _deathColor{0.5f, 0.5f, 0.5f, 1.f};
  Platform::Text* _positionText = nullptr;            // editor
  Platform::Text* _nameText = nullptr;                // editor
  Platform::Text* _totalMassText = nullptr;           // editor
  Platform::GameObject* _highlightGO = nullptr;       // editor
  Platform::GameObject* _deathHighlightGO = nullptr;  // editor
  Platform::GameObject* _sceneObject = nullptr;       // editor
  bool _hasHighlight = false;                         // editor
  // A player's colour darker than this (relative luminance, 0 to 1) is
  // lifted towards white, keeping its hue, so that it reads on a dark panel;
  // 0 shows every colour as it is.
  float _minLuminance = 0.f;

  void SetActive(bool state);
  // Shows the record at a 0-based rank (read as rank + 1 and a dot).
  void SetData(int position, const Data::Matchmaking::MatchPlayerData& data);
  void SetColor(const Platform::Color& color);
  void ToggleHighlight(bool state);
  bool shown() const;

  static float Luminance(const Platform::Color& c);
  static Platform::Color Readable(const Platform::Color& c, float minLuminance);
};

}  // namespace UI::Leaderboards
