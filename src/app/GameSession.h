#pragma once
#include "app/CommandLine.h"

namespace App {

// Runs the game as the command line asks: in a window, or headless with a
// fixed time step (and the autopilot). Returns the process exit code.
class GameSession {
 public:
  static int Run(const CommandLine& options);
};

}  // namespace App
