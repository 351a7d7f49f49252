#include "closed_space/Layers.h"

#include "platform/physics/Physics.h"

namespace ClosedSpace {

void Layers::ApplyCollisionMatrix() {
  // Every pair of the game's layers starts ignored; only the contacts the
  // game needs are switched on.
  constexpr int all[] = {Default,    DasherBody, DasherSensor, Food,   DasherFake, RealZone,
                         Teleporter, Obstacle,   Batch,        Bullet, FoodFake};
  for (int a : all)
    for (int b : all) Platform::Physics::IgnoreLayerCollision(a, b, true);
  auto on = [](int a, int b) { Platform::Physics::IgnoreLayerCollision(a, b, false); };
  on(DasherBody, Obstacle);
  on(DasherBody, Default);
  on(DasherSensor, Food);
  on(DasherSensor, FoodFake);
  on(DasherSensor, DasherBody);
  on(DasherSensor, DasherFake);
  on(RealZone, DasherBody);
  on(RealZone, Batch);
  on(RealZone, Food);
  on(RealZone, Bullet);
  on(Teleporter, DasherBody);
  on(Teleporter, Food);
  on(Teleporter, Bullet);
  on(Bullet, DasherBody);
  on(Bullet, Obstacle);
}

}  // namespace ClosedSpace
