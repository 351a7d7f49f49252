#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace App {

// Watches the player's match through the Hub and tells what happened.
class MatchSummary : public Platform::Behaviour {
 public:
  int maxMass = 0;
  int currentMass = 0;
  int foodEaten = 0;
  int dashersEaten = 0;
  bool playerConsumed = false;
  std::string levelName = "sandbox arena";

  // The lines printed after a headless run.
  std::string Describe() const;

 protected:
  void Awake() override;

 private:
  bool _inMatch = false;  // growth before the start is the starting mass
};

}  // namespace App
