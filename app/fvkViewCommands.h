#pragma once

class Fl_Widget;

namespace TVX {

// VIEW menu commands. Each gets the main window as its data (nothing happens
// without one); the radio and toggle commands read the picked entry of the
// menu given as widget.

// Horizontal Flip turns the slice view's camera upside down; Vertical Flip
// reverses the normals of the reslice cursor the three slice views share.
void flip_horizontal_axial_cb(Fl_Widget* widget, void* data);
void flip_horizontal_coronal_cb(Fl_Widget* widget, void* data);
void flip_horizontal_sagittal_cb(Fl_Widget* widget, void* data);
void flip_vertical_axial_cb(Fl_Widget* widget, void* data);
void flip_vertical_coronal_cb(Fl_Widget* widget, void* data);
void flip_vertical_sagittal_cb(Fl_Widget* widget, void* data);

// "Parallel" or "Perspective" for the cameras of both 3-D views.
void projection_mode_cb(Fl_Widget* widget, void* data);
// "Reset View", "Front", "Top", "Right", "Back", "Bottom", "Left": both 3-D
// views look at their scenes from that side, keeping their zoom and their
// focal points.
void standard_view_cb(Fl_Widget* widget, void* data);
void reset_zoom_cb(Fl_Widget* widget, void* data);
// Marked: the surface view shares the volume view's camera. Unmarked: each
// view gets a camera of its own again.
void link_cameras_cb(Fl_Widget* widget, void* data);

void update_rate_surface_view_cb(Fl_Widget* widget, void* data);
void update_rate_volume_view_cb(Fl_Widget* widget, void* data);
void distance_ruler_surface_view_cb(Fl_Widget* widget, void* data);
void distance_ruler_volume_view_cb(Fl_Widget* widget, void* data);

// The two background colours of a view in a two-colour dialog: every change
// shows at once, Cancel or the close box puts back the colours from before.
void background_surface_view_cb(Fl_Widget* widget, void* data);
void background_volume_view_cb(Fl_Widget* widget, void* data);
// The dialog's live callbacks: the chooser given as widget sets the first
// or second background colour of the view.
void surface_background_changed(Fl_Widget* chooser, void* data);
void surface_background2_changed(Fl_Widget* chooser, void* data);
void volume_background_changed(Fl_Widget* chooser, void* data);
void volume_background2_changed(Fl_Widget* chooser, void* data);

void toggle_right_bar_cb(Fl_Widget* widget, void* data);
void toggle_status_bar_cb(Fl_Widget* widget, void* data);

// The panel's six clip sliders (value 0 to 100, the main window as data).
void clip_minus_x_cb(int value, void* data);
void clip_plus_x_cb(int value, void* data);
void clip_minus_y_cb(int value, void* data);
void clip_plus_y_cb(int value, void* data);
void clip_minus_z_cb(int value, void* data);
void clip_plus_z_cb(int value, void* data);

} // namespace TVX
