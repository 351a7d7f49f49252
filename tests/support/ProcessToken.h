#pragma once
#include <string>

namespace TestSupport {

// A random name part fixed for this process, so test programs running at once
// never share a temporary folder. Process ids cannot serve: some platforms
// (WebAssembly under node) give every process the same one.
const std::string& ProcessToken();

}  // namespace TestSupport
