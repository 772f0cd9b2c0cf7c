#pragma once

#include "Fle_InputHold.h"
#include "fvkProgressSink.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace TVX {

class Fle_StatusBar;

// The progress of a long command in the status bar, while one lives: the
// text at once, then followed by the percent done as the library's filters
// report it, or by the seconds spent while a helper process works without
// telling how far it is; the window drawn meanwhile. The user's input waits
// until the command is done.
class fvkStatusProgress {
public:
  fvkStatusProgress(Fle_StatusBar& bar, std::string text);

  // "Importing brain (2 of 3)...": one of several objects the work is
  // done on; "Importing brain..." for the only one.
  static std::string WorkText(const std::string& work, std::size_t index, std::size_t count);
  // "Decimating... 42%".
  static std::string Text(const std::string& text, double fraction);
  // "Importing heart.vti... 3 s".
  static std::string WaitingText(const std::string& text, int seconds);

private:
  void ShowFraction(double fraction);
  void ShowWaiting();
  void Show(const std::string& shown);

  Fle_StatusBar& Bar;
  const std::string Label;
  const std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
  std::string Shown;
  bool FractionShown = false;
  Fle_InputHold Hold;
  fvkProgressSink Sink;
};

} // namespace TVX
