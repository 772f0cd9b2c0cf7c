#pragma once

class Fl_Widget;

namespace TVX {

// The MARKUPS / Line commands, MARKUPS / Fiducial / Create Line... and the
// Lines popups of the object tree. Each is an FLTK callback whose data is
// the main window; it acts on the main window's line manager and reports in
// the status bar. Lines are never placed with the mouse.

// A line between two end points typed in a dialog.
void line_create_cb(Fl_Widget* widget, void* data);
// Starts picking two fiducials in the object tree; the tree makes the line
// once the second is clicked.
void line_create_between_fiducials_cb(Fl_Widget* widget, void* data);

// Check entries acting on the selected lines.
void line_dragable_cb(Fl_Widget* widget, void* data);
void line_visibility_cb(Fl_Widget* widget, void* data);
void line_label_visibility_cb(Fl_Widget* widget, void* data);

// On the line clicked last in the object tree.
void line_change_label_cb(Fl_Widget* widget, void* data);
void line_delete_cb(Fl_Widget* widget, void* data);

// Dialogs that start from the first line and change the selected ones.
void line_label_color_cb(Fl_Widget* widget, void* data);
void line_label_size_cb(Fl_Widget* widget, void* data);
void line_line_color_cb(Fl_Widget* widget, void* data);
void line_point_color_cb(Fl_Widget* widget, void* data);
void line_opacity_cb(Fl_Widget* widget, void* data);
// Their live changes, (value, main window).
void line_label_size_changed(double value, void* data);
void line_opacity_changed(double value, void* data);

void line_select_all_cb(Fl_Widget* widget, void* data);
void line_delete_last_cb(Fl_Widget* widget, void* data);
// Also ends a pick of two fiducials in progress.
void line_delete_all_cb(Fl_Widget* widget, void* data);

} // namespace TVX
