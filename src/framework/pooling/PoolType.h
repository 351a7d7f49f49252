#pragma once

namespace Pooling {

// Which pooler a pre-warm entry fills.
enum class PoolType : int { None = 0, GenericPooler = 1, AutoPooler = 2 };

}  // namespace Pooling
