#pragma once
#include "framework/pooling/PoolType.h"

namespace Platform {
class Template;
}

namespace Pooling {

// One pre-warm entry: how many objects of a template, in which pooler.
struct PoolData {
  const Platform::Template* Template = nullptr;
  int NumberOfObjects = 0;
  ::Pooling::PoolType PoolType = ::Pooling::PoolType::None;
};

}  // namespace Pooling
