#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "utility/NumberText.h"

namespace Platform {
class Text;
}

namespace UI::Texts {

// Keeps a label in step with the player's level: "Level " and the level's
// number (the stored index plus one) whenever it is enabled, and the raw
// value of every Hub::CurrentLevelChanged while it stays visible.
class LevelText : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(LevelText, Platform::Behaviour)
  static constexpr const char* _displayPrefix = "Level ";
  Platform::Text* _text = nullptr;  // editor

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Show(int number);
  std::string _buffer;
};

// The soft-currency balance, as the profile holds it.
class SoftCurrencyText : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(SoftCurrencyText, Platform::Behaviour)
  Platform::Text* _text = nullptr;  // editor

 protected:
  void Awake() override;

 private:
  void Show(int balance);
  Utility::NumberText _digits;  // balances have no bound: not for the string cache
};

// Kills of the current match: counts Hub::CurrentPlayerConsumedDasher from
// each Hub::GameStarted.
class KillsText : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(KillsText, Platform::Behaviour)
  std::string _prefix = "Kills: ";
  Platform::Text* _text = nullptr;  // editor
  int kills() const { return _kills; }

 protected:
  void Awake() override;

 private:
  void Show();
  int _kills = 0;
  std::string _buffer;
};

// The profile's best kill count, shown whenever the label is enabled.
class BestKillsText : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(BestKillsText, Platform::Behaviour)
  std::string _prefix = "Best kills: ";
  Platform::Text* _text = nullptr;  // editor

 protected:
  void OnEnable() override;

 private:
  std::string _buffer;
};

// Writes prefix + digits into `buffer` (reusing its storage) and shows it.
void ShowPrefixed(Platform::Text* text, std::string& buffer, std::string_view prefix, int value);

}  // namespace UI::Texts
