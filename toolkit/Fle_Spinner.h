#pragma once

#include <FL/Fl_Spinner.H>

namespace TVX {

// FLTK's spinner in the program's look, 25 pixels high, whose field reports
// every keystroke, release and Enter. x, y, h and label of the constructor
// are ignored.
class Fle_Spinner : public Fl_Spinner {
public:
  Fle_Spinner(int x, int y, int w, int h, const char* label = nullptr);
};

} // namespace TVX
