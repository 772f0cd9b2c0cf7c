#pragma once

#include "Fle_Timer.h"
#include "Fle_VHLayout.h"

#include <string>

namespace TVX {

class Fle_Box;

// The bar at the bottom of the main window through which commands report.
// x and h of the constructor are ignored: the bar is 22 pixels high and
// starts at its parent's left edge.
class Fle_StatusBar : public Fle_VHLayout {
public:
  Fle_StatusBar(int x, int y, int w, int h);
  ~Fle_StatusBar() override;

  // Shows text in the message box for the given number of seconds, counted
  // from this call, then the default text returns. Runs one short pass of
  // FLTK's event loop so the text is on screen before long work goes on.
  void show_message(const std::string& text, int seconds);
  void restore_default_text();

  Fle_Box* message_box = nullptr;
  std::string default_text = "Ready";
  Fle_Timer timer;
};

} // namespace TVX
