#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/routines/Awaitables.h"

namespace Platform {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace Platform
namespace Data::Matchmaking {
struct MatchPlayerData;
}
namespace UI::Texts {
class GainCounterText;
}

namespace UI::Screens {

// What the win and fail screens share: they open a while after the match
// ends (cancelled by a return to the lobby), show the reward as "+" and its
// digits beside a coin, the pair centred, count the balance up to its new
// value once they are open, and say how the match went: the player's place,
// kills and final mass.
class ResultScreen : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(ResultScreen, Platform::Behaviour)
  Platform::GameObject* _root = nullptr;                // editor
  Platform::Text* _rewardText = nullptr;                // editor
  Texts::GainCounterText* _softCurrencyText = nullptr;  // editor
  Platform::Button* _lobbyBtn = nullptr;                // editor
  Platform::RectTransform* _rewardCoin = nullptr;       // editor: centred with the reward text
  float _rewardGap = 20.f;                              // between the coin and the text
  Platform::Text* _placeText = nullptr;                 // editor
  Platform::Text* _killsText = nullptr;                 // editor
  Platform::Text* _massText = nullptr;                  // editor
  float _openingDelay = 2.5f;

  explicit ResultScreen(float openingDelay) : _openingDelay(openingDelay) {}

  virtual void Toggle(bool active);
  void OpenWithDelay();
  bool visible() const;
  // Opening routines started and not yet done or cancelled.
  int pendingOpenings() const { return _pending; }
  // The place the match ended on (1 for a win), as of its end.
  int place() const { return _place; }

 protected:
  void Awake() override;

 private:
  Platform::Routine Opening();
  void OnReward(int reward);
  void CentreReward();
  void ShowSummary();

  // Built once: later changes of _openingDelay do not change the wait.
  Platform::WaitForSeconds _waitForOpeningDelay{0.f};
  std::string _rewardBuffer;
  std::string _placeBuffer;
  int _pending = 0;
  int _place = 1;
  Data::Matchmaking::MatchPlayerData* _player = nullptr;
  const std::vector<Data::Matchmaking::MatchPlayerData*>* _players = nullptr;
};

}  // namespace UI::Screens
