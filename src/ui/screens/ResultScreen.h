#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/routines/Awaitables.h"

namespace Platform {
class Button;
class GameObject;
class Text;
}  // namespace Platform
namespace UI::Texts {
class GainCounterText;
}

namespace UI::Screens {

// What the win and fail screens share: they open a while after the match
// ends (cancelled by a return to the lobby), show the reward as "+" and its
// digits, and count the balance up to its new value once they are open.
class ResultScreen : public Platform::Behaviour {
 public:
  Platform::GameObject* _root = nullptr;                // editor
  Platform::Text* _rewardText = nullptr;                // editor
  Texts::GainCounterText* _softCurrencyText = nullptr;  // editor
  Platform::Button* _lobbyBtn = nullptr;                // editor
  float _openingDelay = 2.5f;

  explicit ResultScreen(float openingDelay) : _openingDelay(openingDelay) {}

  virtual void Toggle(bool active);
  void OpenWithDelay();
  bool visible() const;
  // Opening routines started and not yet done or cancelled.
  int pendingOpenings() const { return _pending; }

 protected:
  void Awake() override;

 private:
  Platform::Routine Opening();
  void OnReward(int reward);

  // Built once: later changes of _openingDelay do not change the wait.
  Platform::WaitForSeconds _waitForOpeningDelay{0.f};
  std::string _rewardBuffer;
  int _pending = 0;
};

}  // namespace UI::Screens
