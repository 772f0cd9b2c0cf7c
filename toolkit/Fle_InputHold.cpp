/*
 * Swaps FLTK's event dispatcher for the object's lifetime. Each hold restores the one it found, so
 * nested holds must end in reverse order.
 */
#include "Fle_InputHold.h"

namespace TVX {

Fle_InputHold::Fle_InputHold() : previous(Fl::event_dispatch()) { Fl::event_dispatch(dispatch); }

Fle_InputHold::~Fle_InputHold() { Fl::event_dispatch(previous); }

bool Fle_InputHold::is_input(int event) {
  switch (event) {
  case FL_PUSH:
  case FL_RELEASE:
  case FL_DRAG:
  case FL_MOVE:
  case FL_MOUSEWHEEL:
  case FL_KEYDOWN:
  case FL_KEYUP:
  case FL_SHORTCUT:
  case FL_PASTE:
  case FL_DND_ENTER:
  case FL_DND_DRAG:
  case FL_DND_LEAVE:
  case FL_DND_RELEASE:
    return true;
  default:
    return false;
  }
}

int Fle_InputHold::dispatch(int event, Fl_Window* window) {
  // Returning 1 reports the event as used; handle_ goes past the installed dispatcher, avoiding
  // endless recursion.
  if (is_input(event))
    return 1;
  return Fl::handle_(event, window);
}

} // namespace TVX
