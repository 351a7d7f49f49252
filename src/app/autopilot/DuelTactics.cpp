/*
 * Decides the run direction in the duel from what both guns show. Choose watches the opponent's
 * bullet from call to call, turns its disappearance into a delayed sideways dodge, and otherwise
 * heads for the rival when near. Its timers and the last held state carry over between calls, so
 * it is meant to run once a frame.
 */
#include "app/autopilot/DuelTactics.h"

#include "dashers/Dasher.h"
#include "match/BattleController.h"
#include "match/Gun.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace App {

Battle::Gun* DuelTactics::GunOf(Dashers::Dasher& dasher) {
  for (const GunSlot& slot : _guns)
    if (slot.dasher == &dasher) return slot.gun;
  Battle::Gun* gun = Battle::BattleController::GunOf(dasher);
  if (gun) {
    // The newer gun goes in front and the older slot drops out. A gun not found is not stored, so
    // the next call searches again.
    _guns[1] = _guns[0];
    _guns[0] = {&dasher, gun};
  }
  return gun;
}

Dashers::Dasher* DuelTactics::Opponent(Dashers::Dasher& player) {
  Battle::Gun* gun = GunOf(player);
  if (!gun || !gun->FireEnabled()) return nullptr;
  Dashers::Dasher* target = gun->Target();
  return target && target->CanBeConsumed() ? target : nullptr;
}

void DuelTactics::Reset() {
  _guns[0] = _guns[1] = {};
  _opponentHeld = _dodgePending = false;
  _dodgeLeft = 0.f;
}

bool DuelTactics::Choose(Dashers::Dasher& player, Dashers::Dasher& opponent, const Platform::Vector3& heading,
                         Platform::Vector3& direction) {
  Battle::Gun* gun = GunOf(opponent);
  const bool held = gun && gun->PreparedBullet();
  // A bullet held at the last call and gone now counts as a throw.
  if (_opponentHeld && !held) {
    _dodgePending = true;
    _reactLeft = reactionSeconds;
  }
  _opponentHeld = held;
  if (_dodgePending) {
    _reactLeft -= Platform::Time::deltaTime();
    if (_reactLeft <= 0.f) {
      _dodgePending = false;
      _dodgeLeft = dodgeSeconds;
      // The side flips with each dodge, so successive breaks go 80 degrees to alternate sides. A
      // player standing still has no run to turn from, so heading is used.
      _dodgeSide = -_dodgeSide;
      const Platform::Vector3 run = Platform::SafeNormalize(player.CurrentDirection());
      _dodgeDirection =
          Platform::AngleAxis(80.f * _dodgeSide, Platform::Vec3::up) * (glm::dot(run, run) > 0.f ? run : heading);
    }
  }
  if (_dodgeLeft > 0.f) {
    _dodgeLeft -= Platform::Time::deltaTime();
    direction = _dodgeDirection;
    return true;
  }
  const Platform::Vector3 me = player.transform().position();
  Platform::Vector3 to = opponent.GetNearestAvatarFor(me).position() - me;
  to.y = 0.f;
  const float d = glm::length(to);
  // The lower bound keeps the division from a zero length.
  if (d < aimRange && d > 1e-3f) {
    direction = to / d;
    return true;
  }
  return false;
}

}  // namespace App
