#include "MainWindowReadouts.h"

#include "fvkMainWindow.h"

#include <FL/Fl_Value_Slider.H>

namespace TVX {

namespace {

// The readouts arrive with the main window's status bar; these overloads
// pick the call when fvkMainWindow has it and compile to nothing before.
template <class Window>
auto show_coordinates(Window* window, const double p[3], int)
    -> decltype(window->ShowCoordinates(p[0], p[1], p[2]), void()) {
  window->ShowCoordinates(p[0], p[1], p[2]);
}
template <class Window>
void show_coordinates(Window*, const double*, long) {}

template <class Window>
auto show_window_level(Window* window, double w, double l, int)
    -> decltype(window->ShowWindowLevel(w, l), void()) {
  window->ShowWindowLevel(w, l);
}
template <class Window>
void show_window_level(Window*, double, double, long) {}

} // namespace

void post_coordinates(const double point[3]) {
  if (fvkMainWindow* window = fvkMainWindow::Instance)
    show_coordinates(window, point, 0);
}

void post_window_level(double window, double level) {
  if (fvkMainWindow* main = fvkMainWindow::Instance)
    show_window_level(main, window, level, 0);
}

void set_slice_slider(int axis, int value) {
  fvkMainWindow* window = fvkMainWindow::Instance;
  if (!window || axis < 0 || axis > 2)
    return;
  if (Fl_Value_Slider* slider = window->GetSliceSlider(axis))
    slider->value(value);
}

} // namespace TVX
