/*
 * Keeps the world bend centred on the player's dasher by listening to the spawn, removal and
 * teleport signals. Awake subscribes to them and starts the pivot at the origin; from then on the
 * signals move it. Without a controller set, all of this does nothing.
 */
#include "camera/CurvedWorldSetup.h"

#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "platform/bend/WorldBendController.h"
#include "platform/core/GameObject.h"

namespace Presentation {

using Data::Hub;

void CurvedWorldSetup::Awake() {
  auto& go = gameObject();
  Hub::DasherSpawned
      .Subscribe([this](Dashers::Dasher* d) {
        // The signal also comes for dashers the player does not control; those must not take over
        // the pivot.
        if (!d || !d->IsControlledByPlayer() || !_worldController) return;
        _worldController->SetBendPivotPoint(&d->transform());
        _worldController->UpdateShaderData();
      })
      .AddTo(go);
  Hub::DasherRemoved
      .Subscribe([this](Dashers::Dasher* d) {
        if (d && d->IsControlledByPlayer() && _worldController) _worldController->SetBendPivotPoint(nullptr);
      })
      .AddTo(go);
  Hub::AfterDasherTeleported
      .Subscribe([this](Dashers::Dasher* d) {
        // The pivot is already this transform, so after a jump only the shader data needs a
        // refresh.
        if (d && d->IsControlledByPlayer() && _worldController) _worldController->UpdateShaderData();
      })
      .AddTo(go);
  SetBendPivotPosition(Platform::Vec3::zero);
}

void CurvedWorldSetup::SetBendPivotPosition(const Platform::Vector3& point) {
  if (_worldController) _worldController->SetBendPivotPointPosition(point);
}

}  // namespace Presentation
