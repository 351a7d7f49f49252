/*
 * Shows a pooled decoration when it is taken and hides it before it goes back to its pool.
 */
#include "looks/BackgroundObject.h"

#include "framework/pooling/PoolingExt.h"
#include "platform/core/GameObject.h"

namespace Themes::Background {

void BackgroundObject::Commission() { gameObject().SetActive(true); }

void BackgroundObject::Decommission() {
  if (!IsCommissioned()) return;
  gameObject().SetActive(false);
  Pooling::PoolingExt::ReturnToPool(this);
}

}  // namespace Themes::Background
