#pragma once
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "ai/nodes/BotTask.h"
#include "ai/nodes/SharedKinds.h"
#include "platform/core/StableSort.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "utility/ComponentLookup.h"

namespace Platform {
class Collider;
}
namespace Data::Contracts {
class IFood;
}

namespace AI::Nodes {

// Consumable things around the bot, nearest first, into EntityTrmsInRange
// (the brain's "FoodInProximity"); the player is left out while it starts,
// and beyond the brain's PlayerNoticeDistance. Hits beyond the 128-collider
// buffer are lost.
class HasFoodInRange : public BotConditional {
 public:
  static constexpr int BufferSize = 128;
  Platform::BT::VarRef<float> ExtraDetectionRange{2.f};
  Platform::BT::VarRef<TransformList> EntityTrmsInRange;

  void OnAwake() override;
  void OnStart() override { _list = &EntityTrmsInRange.Value(); }
  Platform::BT::TaskStatus OnUpdate() override;

 private:
  bool Notices(Data::Contracts::IFood& dasher, const Platform::Vector3& at) const;

  std::array<Platform::Collider*, BufferSize> _hits{};
  TransformList* _list = nullptr;
};

// Dashers within CheckDistance of the bot whose mass compares with Mass as
// Equality says, in hit order, into Results. Hits beyond 20 are lost.
class CheckForDashersInRadius : public BotConditional {
 public:
  static constexpr int BufferSize = 20;
  Platform::BT::VarRef<float> CheckDistance{10.f};
  Platform::BT::VarRef<int> Mass{0};
  Comparer Equality = Comparer::Less;
  Platform::BT::VarRef<bool> IgnoreSelf{true};
  Platform::BT::VarRef<DasherList> Results;

  void OnAwake() override;
  void OnStart() override;
  Platform::BT::TaskStatus OnUpdate() override;

 protected:
  virtual bool Accepts(const Dashers::Dasher&) const { return true; }

 private:
  std::array<Platform::Collider*, BufferSize> _hits{};
  DasherList* _list = nullptr;
  bool _ignoreSelf = true;
};

// The same, for the player's dasher only.
class CheckForDangerPlayerInRadius : public CheckForDashersInRadius {
 protected:
  bool Accepts(const Dashers::Dasher& dasher) const override;
};

class HasTarget : public BotConditional {
 public:
  bool Invert = false;
  Platform::BT::TaskStatus OnUpdate() override;
};

class IsBattleMode : public BotConditional {
 public:
  Platform::BT::TaskStatus OnUpdate() override;
};

// A forced pursuit; with MayBeGivenUp, only one the bot may give up.
class IsForcePursuit : public BotConditional {
 public:
  bool MayBeGivenUp = false;
  Platform::BT::TaskStatus OnUpdate() override;
};

// The target is food (a dasher or copy included) this bot's dasher can eat.
class IsTargetConsumable : public BotConditional {
 public:
  Platform::BT::TaskStatus OnUpdate() override;
};

// The target is a real dasher, not a mirrored copy.
class IsTargetDasher : public BotConditional {
 public:
  Platform::BT::TaskStatus OnUpdate() override;
};

// A range condition over any component kind T for trees that need one: the
// T's on its own layers within Radius of the owner, at most ResultCap, nearest
// first when SortByDistance. No game task derives from it.
template <class T, int BufferSize = 32>
class HasTInRange2D : public Platform::BT::Conditional {
 public:
  Platform::BT::VarRef<float> Radius{5.f};
  Platform::LayerMask Mask = Platform::LayerMask::Everything;
  int ResultCap = BufferSize;
  bool SortByDistance = true;

  void OnAwake() override { _found.reserve(BufferSize); }
  Platform::BT::TaskStatus OnUpdate() override {
    _found.clear();
    const Platform::Vector3 at = Owner()->transform().position();
    const int n = Platform::Physics::OverlapSphereNonAlloc(at, Radius.Value(), _hits, static_cast<int>(Mask));
    for (int i = 0; i < n && static_cast<int>(_found.size()) < ResultCap; ++i)
      if (T* t = Referencing::ComponentLookup::GetPhysRef<T>(_hits[static_cast<std::size_t>(i)])) _found.push_back(t);
    if (SortByDistance)
      Platform::StableSort(_found.begin(), _found.end(), [&at](const T* a, const T* b) {
        return SqrMagnitude(a->transform().position() - at) < SqrMagnitude(b->transform().position() - at);
      });
    return _found.empty() ? Platform::BT::TaskStatus::Failure : Platform::BT::TaskStatus::Success;
  }
  const std::vector<T*>& Found() const { return _found; }

 protected:
  std::array<Platform::Collider*, BufferSize> _hits{};
  std::vector<T*> _found;
};

}  // namespace AI::Nodes
