#pragma once

class Fl_Widget;

namespace TVX {

// VIEW/Layout: each arranges the views of its layout, keeps it as the
// current layout and posts it in the status bar. The data is the main
// window (nothing happens without one); the widget is not used, so other
// commands call these with a null widget.
void layout_conventional_cb(Fl_Widget* widget, void* data);
void layout_four_up_cb(Fl_Widget* widget, void* data);
void layout_surface_volume_slices_cb(Fl_Widget* widget, void* data);
void layout_surface_volume_horizontal_cb(Fl_Widget* widget, void* data);
void layout_surface_volume_vertical_cb(Fl_Widget* widget, void* data);
void layout_surface_only_cb(Fl_Widget* widget, void* data);
void layout_volume_only_cb(Fl_Widget* widget, void* data);
void layout_axial_only_cb(Fl_Widget* widget, void* data);
void layout_coronal_only_cb(Fl_Widget* widget, void* data);
void layout_sagittal_only_cb(Fl_Widget* widget, void* data);

} // namespace TVX
