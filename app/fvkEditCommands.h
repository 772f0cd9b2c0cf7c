#pragma once

class Fl_Widget;

namespace TVX {

// The commands that empty a view, delete one object, select every object of
// a kind or invert the voxel values of volumes. Each takes the main window as
// its data and does nothing without one; the deleting ones ask first.

// VIEW / Clear / Volume View and "Delete All" of the Volume popups: every
// volume and markup goes, the slice views are emptied and the volume marks,
// clip sliders and slice sliders go back to their start.
void clear_volume_view_cb(Fl_Widget* widget, void* data);
// VIEW / Clear / Surface View and "Delete All" of the Surface popups; the
// surfaces go from the volume view too when they are shown there.
void clear_surface_view_cb(Fl_Widget* widget, void* data);

// "Select All" of a volume's or a surface's popup.
void volume_select_all_cb(Fl_Widget* widget, void* data);
void surface_select_all_cb(Fl_Widget* widget, void* data);

// "Delete" of a volume's or a surface's popup: the object clicked last in the
// tree. The last one of its list is cleared as the whole view is.
void volume_delete_cb(Fl_Widget* widget, void* data);
void surface_delete_cb(Fl_Widget* widget, void* data);

// VOLUME / Invert Data: the voxels of every selected volume within its range.
void volume_invert_cb(Fl_Widget* widget, void* data);

} // namespace TVX
