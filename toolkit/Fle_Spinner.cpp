#include "Fle_Spinner.h"

#include <initializer_list>

namespace TVX {

namespace {
// At this FLTK ABI the spinner's field and buttons are private; they are its
// first three children.
enum SpinnerPart { field = 0, up_button = 1, down_button = 2 };
} // namespace

Fle_Spinner::Fle_Spinner(int, int, int w, int, const char*) : Fl_Spinner(0, 0, w, 25) {
  child(field)->when(FL_WHEN_CHANGED | FL_WHEN_RELEASE | FL_WHEN_ENTER_KEY);
  for (int button : {up_button, down_button}) {
    child(button)->box(FL_UP_BOX);
    child(button)->color(FL_LIGHT3);
  }
}

} // namespace TVX
