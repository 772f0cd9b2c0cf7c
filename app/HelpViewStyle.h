#pragma once

#include <FL/Enumerations.H>

namespace TVX {

// How the formatted text of the warning and About dialogs (and the About
// heading) is drawn.
struct HelpViewStyle {
  int text_size = 12;
  int text_font = FL_HELVETICA;
  // FLTK colours of the (r, g, b) kind do not fit an int.
  Fl_Color text_color = FL_FOREGROUND_COLOR;
  int align = 240;
};

} // namespace TVX
