#pragma once

class Fl_Widget;

namespace TVX {

// The SLICE menu: slice rotation, rotation by typed angles, window and level
// and slice resets, and oblique reslicing. Each command gets the main window
// as its data.

// SLICE / Reorientation / Visibility: marked, dragging the circle of a slice
// view rotates the first selected volume; unmarked, rotation goes off.
void slice_reorientation_cb(Fl_Widget* widget, void* data);
// SLICE / Reorientation / Rotate...: rotates every volume by a typed angle
// about a typed axis through its centre.
void slice_rotate_cb(Fl_Widget* widget, void* data);
// SLICE / Reset / Window Level Only: the first selected volume's default
// window and level in the slice views and the volume view.
void slice_reset_window_level_cb(Fl_Widget* widget, void* data);
// SLICE / Reset / To Default: the slices back to the middle of the first
// selected volume and the slice views reset.
void slice_reset_cb(Fl_Widget* widget, void* data);
// SLICE / Crosshair: oblique reslicing while marked; each view keeps its
// window, level and zoom.
void slice_crosshair_cb(Fl_Widget* widget, void* data);

} // namespace TVX
