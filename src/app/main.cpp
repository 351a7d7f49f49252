#include "app/CommandLine.h"
#include "app/GameSession.h"

int main(int argc, char** argv) {
  App::CommandLine options;
  if (auto exitCode = options.Parse(argc, argv)) return *exitCode;
  return App::GameSession::Run(options);
}
