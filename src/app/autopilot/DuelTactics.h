#pragma once
#include "platform/core/Math.h"

namespace Dashers {
class Dasher;
}
namespace Battle {
class Gun;
}

namespace App {

// How the autopilot plays the closing duel: it turns on the opponent when it
// is near, so the gun's cone holds it (the gun fires by itself), and breaks
// sideways a reaction time after each of the opponent's throws, since the
// throw is led along the player's run and tends to miss then.
class DuelTactics {
 public:
  float dodgeSeconds = 0.45f;
  float reactionSeconds = 0.35f;
  float aimRange = 12.f;

  // The duel's rival while the player's gun is armed, or none.
  Dashers::Dasher* Opponent(Dashers::Dasher& player);
  // Forgets the last duel's throws, dodge and guns.
  void Reset();
  // Sets `direction` and returns true when the duel decides the way to run
  // (a dodge, or the rival within reach); false leaves it to the usual play.
  // `heading` is where the autopilot steers now, the dodge's fallback base.
  [[nodiscard]] bool Choose(Dashers::Dasher& player, Dashers::Dasher& opponent, const Platform::Vector3& heading,
                            Platform::Vector3& direction);

  // The break sideways after the opponent's last throw: seconds left, and where to.
  float DodgeLeft() const { return _dodgeLeft; }
  const Platform::Vector3& DodgeDirection() const { return _dodgeDirection; }

 private:
  // Whether the opponent held a bullet when last seen, and the break
  // sideways after its throw.
  bool _opponentHeld = false;
  bool _dodgePending = false;
  float _reactLeft = 0.f;
  float _dodgeLeft = 0.f;
  float _dodgeSide = 1.f;
  Platform::Vector3 _dodgeDirection{0.f};
  // The two duellists' guns, found once a duel instead of twice a frame
  // through the whole tower; no dasher goes away during a duel.
  Battle::Gun* GunOf(Dashers::Dasher& dasher);
  struct GunSlot {
    const Dashers::Dasher* dasher = nullptr;
    Battle::Gun* gun = nullptr;
  };
  GunSlot _guns[2];
};

}  // namespace App
