#pragma once

class Fl_Widget;

namespace TVX {

// The MARKUPS / Angle commands and the Angles popups of the object tree.
// Each is an FLTK callback whose data is the main window; it acts on the
// main window's angle manager and reports in the status bar.

// An angle placed by the next three left clicks (point, centre, point) in any view.
void angle_create_cb(Fl_Widget* widget, void* data);

// Check entries acting on the selected angles.
void angle_dragable_cb(Fl_Widget* widget, void* data);
void angle_visibility_cb(Fl_Widget* widget, void* data);
void angle_label_visibility_cb(Fl_Widget* widget, void* data);

// On the angle clicked last in the object tree.
void angle_change_label_cb(Fl_Widget* widget, void* data);
void angle_delete_cb(Fl_Widget* widget, void* data);

// Dialogs that start from the first angle and change the selected ones.
void angle_label_color_cb(Fl_Widget* widget, void* data);
void angle_label_size_cb(Fl_Widget* widget, void* data);
void angle_point_color_cb(Fl_Widget* widget, void* data);
void angle_line_color_cb(Fl_Widget* widget, void* data);
void angle_opacity_cb(Fl_Widget* widget, void* data);
// Their live changes, (value, main window).
void angle_label_size_changed(double value, void* data);
void angle_opacity_changed(double value, void* data);

void angle_select_all_cb(Fl_Widget* widget, void* data);
void angle_delete_last_cb(Fl_Widget* widget, void* data);
void angle_delete_all_cb(Fl_Widget* widget, void* data);

} // namespace TVX
