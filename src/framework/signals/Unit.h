#pragma once
#include "platform/reactive/Unit.h"

namespace SignalsFramework {

// The empty value a payload-less signal delivers (the reactive layer's unit).
using Unit = Platform::Unit;

}  // namespace SignalsFramework
