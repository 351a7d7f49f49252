#pragma once
#include <stdexcept>
#include <string>

namespace Profile::Nrbf {

// A stream that is not a well-formed object graph, or not the graph we expect.
class NrbfError : public std::runtime_error {
 public:
  explicit NrbfError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Profile::Nrbf
