/*
 * Passes a destroyed component to PoolingExt, which finds its pooler.
 */
#include "framework/pooling/PooledBehaviour.h"

#include "framework/pooling/PoolingExt.h"

namespace Pooling {

void PooledBehaviour::OnDestroyed() { PoolingExt::RemoveFromPool(this); }

}  // namespace Pooling
