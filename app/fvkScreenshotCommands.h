#pragma once

class Fl_Widget;

namespace TVX {

// FILE / Save Screenshot commands. Each gets the main window as its data
// (nothing happens without one) and asks for the PNG file in a save chooser.
void screenshot_surface_view_cb(Fl_Widget* widget, void* data);
void screenshot_volume_view_cb(Fl_Widget* widget, void* data);
void screenshot_sagittal_view_cb(Fl_Widget* widget, void* data);
void screenshot_coronal_view_cb(Fl_Widget* widget, void* data);
void screenshot_axial_view_cb(Fl_Widget* widget, void* data);
// The chosen file only names the folder: the five views are written there
// under their own names.
void screenshot_all_views_cb(Fl_Widget* widget, void* data);

} // namespace TVX
