#pragma once

namespace App {

// The commit this build was made from ("-dirty" when it had changes not yet
// committed), written at build time.
const char* BuildVersion();

}  // namespace App
