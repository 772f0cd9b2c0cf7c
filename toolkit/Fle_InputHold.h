#pragma once

#include <FL/Fl.H>

namespace TVX {

// While one lives, FLTK drops the user's input (mouse, keyboard, wheel,
// drops) and still handles everything else: a long command that runs the
// event loop to draw its progress stays the only command running, and no
// view answers a hover with a frame of its own meanwhile. Holds nest.
class Fle_InputHold {
public:
  Fle_InputHold();
  ~Fle_InputHold();
  Fle_InputHold(const Fle_InputHold&) = delete;
  Fle_InputHold& operator=(const Fle_InputHold&) = delete;

  static bool is_input(int event);

private:
  static int dispatch(int event, Fl_Window* window);
  Fl_Event_Dispatch previous;
};

} // namespace TVX
