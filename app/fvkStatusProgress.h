#pragma once

#include "Fle_InputHold.h"
#include "fvkProgressSink.h"

#include <string>

namespace TVX {

class Fle_StatusBar;

// The progress of a long command in the status bar, while one lives: the
// text followed by the percent done, shown as the library's filters report
// it, and the window drawn meanwhile. The user's input waits until the
// command is done.
class fvkStatusProgress {
public:
  fvkStatusProgress(Fle_StatusBar& bar, std::string text);

  // "Decimating... 42%".
  static std::string Text(const std::string& text, double fraction);

private:
  Fle_InputHold Hold;
  fvkProgressSink Sink;
};

} // namespace TVX
