#pragma once

class Fl_Widget;

namespace TVX {

// The MARKUPS / Fiducial commands and the Fiducials popups of the object
// tree. Each is an FLTK callback whose data is the main window; it acts on
// the main window's fiducial manager and reports in the status bar.

// A fiducial placed by the next left click in any view.
void fiducial_create_cb(Fl_Widget* widget, void* data);
// The check entry of the crosshair mode: the slice views go oblique and the
// volume view shows the crosshair at the slice cursor's centre, where
// Create At Crosshair Center puts new, fixed fiducials.
void fiducial_crosshair_mode_cb(Fl_Widget* widget, void* data);
void fiducial_create_at_crosshair_cb(Fl_Widget* widget, void* data);

// Check entries acting on the selected fiducials.
void fiducial_dragable_cb(Fl_Widget* widget, void* data);
void fiducial_visibility_cb(Fl_Widget* widget, void* data);
void fiducial_label_visibility_cb(Fl_Widget* widget, void* data);

// On the fiducial clicked last in the object tree.
void fiducial_change_label_cb(Fl_Widget* widget, void* data);
void fiducial_delete_cb(Fl_Widget* widget, void* data);

// Dialogs that start from the first placed fiducial and change the
// selected ones.
void fiducial_label_color_cb(Fl_Widget* widget, void* data);
void fiducial_label_size_cb(Fl_Widget* widget, void* data);
void fiducial_point_color_cb(Fl_Widget* widget, void* data);
void fiducial_point_size_cb(Fl_Widget* widget, void* data);
void fiducial_opacity_cb(Fl_Widget* widget, void* data);
// Their live changes, (value, main window).
void fiducial_point_size_changed(double value, void* data);
void fiducial_label_size_changed(double value, void* data);
void fiducial_opacity_changed(double value, void* data);

void fiducial_select_all_cb(Fl_Widget* widget, void* data);
void fiducial_delete_last_cb(Fl_Widget* widget, void* data);
void fiducial_delete_all_cb(Fl_Widget* widget, void* data);

} // namespace TVX
