#pragma once

namespace TVX {

// The slice views' road to the main window, always through
// fvkMainWindow::Instance: nothing happens while there is no main window.
// The coordinate and window/level readouts are posted once the main window
// has them; until then these calls do nothing.
void post_coordinates(const double point[3]);
void post_window_level(double window, double level);
// Moves the slice slider of an axis (0 sagittal, 1 coronal, 2 axial) without
// running its callback; nothing when the slider is not built.
void set_slice_slider(int axis, int value);

} // namespace TVX
