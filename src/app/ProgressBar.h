#pragma once
#include <cstdio>

namespace App {

// A one-line progress bar on a terminal ("[#######.......]  7/20 matches"),
// redrawn in place. On anything that is not a terminal it draws nothing, so
// logs and pipes stay clean.
class ProgressBar {
 public:
  explicit ProgressBar(std::FILE* out, bool forceTerminal = false);
  ~ProgressBar();

  void Show(int done, int total);
  // Wipes the bar so a normal line can be printed where it stood.
  void Clear();

 private:
  std::FILE* _out;
  bool _terminal;
  bool _shown = false;
};

}  // namespace App
