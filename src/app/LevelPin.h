#pragma once
#include "platform/core/Behaviour.h"

namespace App {

// Keeps every match of a headless run on one level: the profile is set to it
// before the first load and set back after each win has moved it on, so a
// balance run can play many seeds of the same level.
class LevelPin : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(LevelPin, Platform::Behaviour)
  int level = 1;  // the level number a player sees (from 1)

  // Points the profile at the level (its number and its place in the list).
  void Apply();

 protected:
  void Awake() override;
};

}  // namespace App
