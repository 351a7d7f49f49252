#pragma once

namespace SignalsFramework {

// The empty value a payload-less signal delivers.
struct Unit {};

}  // namespace SignalsFramework
