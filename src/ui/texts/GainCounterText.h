#pragma once
#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "utility/NumberText.h"

namespace Platform {
class Text;
}

namespace UI::Texts {

// A balance that counts up to its new value one unit at a time, after a
// start delay, on scaled game time (a paused game stops the count). At most
// one unit per frame, so the rate is the lower of the speed and the frame rate.
class GainCounterText : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(GainCounterText, Platform::Behaviour)
  float _speed = 50.f;              // counts per second
  Platform::Text* _text = nullptr;  // editor

  void Display(int value);
  void Animate(int from, int to, float startDelay) { Animate(from, to, startDelay, _speed); }
  void Animate(int from, int to, float startDelay, float speed);
  int currentValue() const { return _currentValue; }
  bool counting() const { return _registered; }

  void OnSystemUpdate(float deltaTime) override;

 protected:
  void OnDisable() override;

 private:
  void Stop();

  int _to = 0;
  float _changeDelay = 0.02f;
  float _startDelay = 0.f;
  int _currentValue = 0;
  float _startTime = 0.f;
  float _lastChangeTime = 0.f;
  bool _registered = false;
  Utility::NumberText _digits;  // every value rolled through is new: not for the string cache
};

}  // namespace UI::Texts
