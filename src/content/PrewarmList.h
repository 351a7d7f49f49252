#pragma once
#include <string>
#include <vector>

#include "framework/pooling/PoolData.h"

namespace Content {

// The immediate pre-warmer's list, read from assets/prewarm.json. Unknown
// templates and bad counts are logged with the file's name and skipped.
std::vector<Pooling::PoolData> LoadPrewarmList(const std::string& path);

}  // namespace Content
