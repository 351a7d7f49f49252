#pragma once
#include <vector>

#include "closed_space/Layers.h"
#include "content/DasherTemplates.h"
#include "content/EffectTemplates.h"
#include "dashers/Dasher.h"
#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "levels/Masks.h"
#include "match/BattleController.h"
#include "match/Bullet.h"
#include "match/Gun.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Transform.h"
#include "presentation/ParticleEffect.h"
#include "support/DasherWorld.h"

namespace BattleTests {

// Dashers with their guns and bullets, the bullets' effects and the
// collision masks the scene's collision system would publish.
class BattleWorld : public TestSupport::DasherWorld {
 protected:
  BattleWorld() {
    Content::RegisterEffectTemplates();
    using ClosedSpace::Layers;
    MaskUtil::Masks::DasherOnly = Layers::DasherOnly;
    MaskUtil::Masks::Consumable = Layers::Consumable;
    MaskUtil::Masks::RealZones = Layers::RealZones;
    MaskUtil::Masks::Obstacles = Layers::Obstacles;
    MaskUtil::Masks::Teleporters = Layers::Teleporters;
  }

  static Battle::Gun& GunOf(Dashers::Dasher& d) { return *Battle::BattleController::GunOf(d); }

  Battle::BattleController& Controller() { return Make("Battle").AddComponent<Battle::BattleController>(); }
  // A dasher the match's components have heard of.
  Dashers::Dasher& Join(bool player, const Platform::Vector3& pos, int mass) {
    Dashers::Dasher& d = Spawn(player, pos, mass);
    Data::Hub::DasherSpawned.Fire(&d);
    return d;
  }

  // Mass a bullet of the shipped template takes from a dasher it hits (a
  // tuning value of the asset file).
  static int Damage() { return Content::DasherTemplates::Assets().bulletDamage; }

  // A dasher that runs at `speed` whatever its mass.
  static void SetSpeed(Dashers::Dasher& d, float speed) {
    d._maxSpeed = speed;
    d._massToSpeed = Platform::AnimationCurve::Linear(0.f, 1.f, 1.f, 1.f);
  }

  template <class T>
  std::vector<T*> Live() {
    std::vector<T*> all;
    scene().FindObjectsOfType(all);
    std::vector<T*> live;
    for (T* t : all)
      if (t->IsCommissioned()) live.push_back(t);
    return live;
  }

  // A bullet of the shipped template thrown by `owner` from `from` to `to`.
  Battle::Bullet& Throw(Dashers::Dasher* owner, const Platform::Vector3& from, const Platform::Vector3& to,
                        float speed) {
    auto* t = Platform::TemplateLibrary::Find(Content::DasherTemplateNames::Bullet);
    auto* b = Pooling::PoolingExt::Pool<Battle::Bullet>(t, from);
    b->Owner = owner;
    b->SetPosYtoXZ(&arc);
    b->SetSpeed(speed);
    b->FlyTo(to);
    return *b;
  }

  Platform::AnimationCurve arc = Platform::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
};

}  // namespace BattleTests
