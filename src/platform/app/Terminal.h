#pragma once

namespace Platform {

// Whether the file descriptor is a terminal a person watches. Under node a
// WebAssembly program's own isatty says yes for every standard stream, pipes
// included: there node's own answer counts.
bool IsTerminal(int fd);

}  // namespace Platform
