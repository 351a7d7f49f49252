/*
 * Answers the food interface from plain public fields, so a test can set up a target and later
 * read what eaters did to it. Consume is the one interface call that changes its state; pursuit
 * and collision calls are accepted and ignored.
 */
#pragma once
#include "contracts/IFood.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace TestSupport {

// Food as eaters and bots see it, with the mass and target priority a test
// chooses; it counts how often it was eaten.
class TestFood : public Platform::Component, public virtual Data::Contracts::IFood {
 public:
  DASHERS_COMPONENT(TestFood, Platform::Component, Data::Contracts::IFood)
  int mass = 1;
  int priority = 0;
  // Clearing this makes the food inedible without counting it as eaten.
  bool commissioned = true;
  int consumed = 0;
  // One Consume ends edibility, yet later calls still count: consumed == 2 reveals food eaten
  // twice.
  bool CanBeConsumed() const override { return commissioned && consumed == 0; }
  void Consume() override { ++consumed; }
  bool IsDasher() const override { return false; }
  int ScoreValue() const override { return mass; }
  int Mass() const override { return mass; }
  // Because adding a pursuer does nothing, the food reports 0 of 1 however many chase it.
  int MaxDasherPursuers() const override { return 1; }
  int CurrentDasherPursuers() const override { return 0; }
  int TargetPriority() const override { return priority; }
  void AddDasherPursuer(Data::Contracts::IPursuer*) override {}
  void RemoveDasherPursuer(Data::Contracts::IPursuer*) override {}
  Data::Contracts::ITargetable* GetRealTarget() override { return this; }
  Platform::Transform& GetNearestAvatarFor(const Platform::Vector3&) override { return transform(); }
  void DisableCollision() override {}
  void RestoreCollision() override {}
  Platform::Vector3 Position() const override { return transform().position(); }
  Platform::Transform& Transform() const override { return transform(); }
};

}  // namespace TestSupport
