#pragma once

class Fl_Widget;

namespace TVX {

// The MARKUPS / Ruler commands and the Rulers popups of the object tree.
// Each is an FLTK callback whose data is the main window; it acts on the
// main window's ruler manager and reports in the status bar.

// A ruler placed by the next two left clicks in any view.
void ruler_create_cb(Fl_Widget* widget, void* data);

// Check entries acting on the selected rulers.
void ruler_dragable_cb(Fl_Widget* widget, void* data);
void ruler_visibility_cb(Fl_Widget* widget, void* data);
void ruler_label_visibility_cb(Fl_Widget* widget, void* data);

// On the ruler clicked last in the object tree.
void ruler_change_label_cb(Fl_Widget* widget, void* data);
void ruler_delete_cb(Fl_Widget* widget, void* data);

// Dialogs that start from the first ruler and change the selected ones.
void ruler_label_color_cb(Fl_Widget* widget, void* data);
void ruler_label_size_cb(Fl_Widget* widget, void* data);
void ruler_point_color_cb(Fl_Widget* widget, void* data);
void ruler_line_color_cb(Fl_Widget* widget, void* data);
void ruler_opacity_cb(Fl_Widget* widget, void* data);
// Their live changes, (value, main window).
void ruler_label_size_changed(double value, void* data);
void ruler_opacity_changed(double value, void* data);

void ruler_select_all_cb(Fl_Widget* widget, void* data);
void ruler_delete_last_cb(Fl_Widget* widget, void* data);
void ruler_delete_all_cb(Fl_Widget* widget, void* data);

} // namespace TVX
