#pragma once
#include <fstream>
#include <string>

namespace App {

// Writes every named signal fired as one JSON line: frame, game time, signal
// name and a summary of its payload.
class TraceWriter {
 public:
  bool Open(const std::string& path);
  void Close();
  ~TraceWriter() { Close(); }

 private:
  std::ofstream _out;
  std::string _line;
};

}  // namespace App
