#include <cstdio>

#include "platform/host/Engine.h"
#include "platform/host/HeadlessHost.h"

int main() {
  Platform::Engine engine;
  engine.Boot();
  Platform::HeadlessHost host(engine);
  std::printf("Dashers: the game scene is not assembled yet; running an empty scene headless for 60 frames.\n");
  host.RunFrames(60);
  return 0;
}
