#include <cstdio>

#include "app/CommandLine.h"
#include "app/DataDirectory.h"
#include "app/TraceWriter.h"
#include "platform/app/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/host/Engine.h"
#include "platform/host/HeadlessHost.h"

int main(int argc, char** argv) {
  App::CommandLine options;
  if (auto exitCode = options.Parse(argc, argv)) return *exitCode;

  std::string message;
  Platform::Application::SetPersistentDataPath(App::DataDirectory::Prepare(options.dataDir, message));
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());

  App::TraceWriter trace;
  if (!options.trace.empty() && !trace.Open(options.trace))
    std::fprintf(stderr, "Cannot write the trace file %s; running without a trace.\n", options.trace.c_str());

  Platform::Engine engine;
  if (options.seed) Platform::Random::InitState(*options.seed);
  engine.Boot();
  Platform::HeadlessHost host(engine);
  std::printf("Dashers: the game scene is not assembled yet; running an empty scene headless.\n");
  host.RunSeconds(options.seconds.value_or(1.f));
  std::printf("Ran %d frames, %.2f s of game time.\n", Platform::Time::frameCount(), Platform::Time::time());
  return 0;
}
