#pragma once

class Fl_Widget;

namespace TVX {

// The SURFACE menu and the panel's surface-transparency slider. Each gets the
// main window as its data and acts on every selected surface of the surface
// view, in list order. With no surface loaded a menu command reports it and
// takes the mark off its own entry.

// Marked: the selected surfaces are drawn in the volume view too; unmarked:
// every surface leaves the volume view.
void surface_show_in_volume_view_cb(Fl_Widget* widget, void* data);
void surface_visibility_cb(Fl_Widget* widget, void* data);
// Wireframe and Points exclude each other; unmarked, surfaces are solid.
void surface_wireframe_cb(Fl_Widget* widget, void* data);
void surface_points_cb(Fl_Widget* widget, void* data);
void surface_bounding_box_cb(Fl_Widget* widget, void* data);
void surface_corner_bounding_box_cb(Fl_Widget* widget, void* data);
// SURFACE / Interpolation / Flat, Phong.
void surface_interpolation_cb(Fl_Widget* widget, void* data);
// SURFACE / Decimate...: feature angle and percentage from a dialog, kept in
// the preferences for the next time; reports the triangles and vertices left.
void surface_decimate_cb(Fl_Widget* widget, void* data);
// The panel's slider: value 0 opaque to 100 fully transparent.
void surface_transparency_cb(int value, void* data);

} // namespace TVX
