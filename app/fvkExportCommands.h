#pragma once

class Fl_Widget;

namespace TVX {

// The FILE exports; each takes the main window as its data and writes every
// object of its list, selected or not. None writes over the file a loaded
// volume was read from, and each asks before writing over any other file.

// FILE / Export / Volume...: VTK image data or MetaImage files.
void export_volume_cb(Fl_Widget* widget, void* data);
// FILE / Export / Slice...: every slice of every volume as a 2-D image.
void export_slice_cb(Fl_Widget* widget, void* data);
// FILE / Remove Overlapped Slices...: a DICOM folder's series written again
// into its sub-folder "Updated" without the slices that overlap on an axis.
void remove_overlapped_slices_cb(Fl_Widget* widget, void* data);
// FILE / Export / Surface...: STL or PLY meshes, or the whole surface view
// as a Wavefront OBJ, VRML, X3D or Open Inventor scene.
void export_surface_cb(Fl_Widget* widget, void* data);

} // namespace TVX
