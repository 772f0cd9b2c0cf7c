/*
 * Loads the main window's settings before showing it, then returns the result of FLTK's loop as
 * the exit code.
 */
#include "fvkLookAndFeel.h"
#include "fvkMainWindow.h"

#include <FL/Fl.H>

using namespace TVX;

int main(int argc, char** argv) {
  apply_look_and_feel();

  int X, Y, W, H;
  Fl::screen_work_area(X, Y, W, H);
  fvkMainWindow window(argc, argv, W, H - 30);
  window.LoadSettings();
  window.show();
  return Fl::run();
}
